#include "platform/SizeHints.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace {

// Sets the base size as each native window is made, before it is first mapped.
class BaseSizeSetter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(watched);
                window && window->isTopLevel() && !window->baseSize().isValid())
                window->setBaseSize(QSize(0, 0));
        return false;
    }
};

} // namespace

void SizeHints::install() {
    // Only the X window manager reads a base size; other platforms may not take one at all.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installEventFilter(new BaseSizeSetter(qGuiApp));
}
