#include "platform/windowmanager/SizeHints.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace {

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The smallest base, in logical pixels, whose device size leaves `device` device pixels a whole
// number of `step`s above it.
int baseFor(int device, int step, qreal ratio) {
    for (int base = 0;; ++base)
        if (qRound(base * ratio) % step == device % step)
            return base;
}

// Sets the base size as each native window is made and each time it is shown, before it is
// mapped.
class BaseSizeSetter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool made = event->type() == QEvent::PlatformSurface &&
                          static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                              QPlatformSurfaceEvent::SurfaceCreated;
        if (made || event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isTopLevel())
                SizeHints::allow(*window, window->size());
        return false;
    }
};

} // namespace

void SizeHints::install() {
    // Only the X window manager reads a base size; other platforms may not take one at all.
    if (onX11())
        qGuiApp->installEventFilter(new BaseSizeSetter(qGuiApp));
}

void SizeHints::allow(QWindow& window, QSize size) {
    if (!onX11())
        return;
    // Qt's step: one logical pixel, in device pixels as Qt rounds it; a window's own step is
    // left alone.
    const qreal ratio = window.devicePixelRatio();
    const int step = qRound(ratio);
    QSize base(0, 0);
    if (step > 1 && window.sizeIncrement().isEmpty()) {
        const QSize device = size * ratio;
        base = QSize(baseFor(device.width(), step, ratio), baseFor(device.height(), step, ratio));
    }
    if (window.baseSize() != base)
        window.setBaseSize(base);
}
