#include "platform/windowmanager/WindowClass.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {

// Instance and class, each ended by a NUL, as WM_CLASS holds them.
constexpr char kWindowClass[] = "gerapon\0Gerapon";

// Qt writes WM_CLASS as it creates a native window, before it tells the window so: this writes
// it again right after, long before the window is mapped and the window manager reads it.
class Namer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isTopLevel())
                name(*window);
        return false;
    }

private:
    static void name(const QWindow& window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                            XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kWindowClass,
                            kWindowClass);
    }
};

} // namespace

void WindowClass::install() {
    // Other platforms may offer the X11 interface without an X connection behind it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installEventFilter(new Namer(qGuiApp));
}
