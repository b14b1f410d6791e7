// What shared code goes by of the frame around a window, on every system: the window manager's
// word where it gives one (WindowFrameSystem.h), else Qt's, else the last frame seen.
#include "platform/windowmanager/WindowFrame.h"
#include "platform/windowmanager/WindowFrameSystem.h"

#include <QGuiApplication>
#include <QWindow>
#include <optional>

namespace WindowFrame {

namespace {

// The frame last seen around a normal window of the program, in logical pixels.
std::optional<QMargins> g_lastSeen;

} // namespace

bool isKnown(QWindow* window) {
    if (!window)
        return false;
    // On other platforms Qt draws the frame itself (Wayland), or there is none, once the window
    // shows.
    return System::managesFrames() ? System::framed(window) : window->isVisible();
}

QMargins margins(QWindow* window) {
    if (!window)
        return {};
    std::optional<QMargins> frame;
    if (System::managesFrames()) {
        // Qt, asked before the window manager has framed the window, would take it for unframed
        // and keep saying so.
        frame = System::told(window, !window->isExposed());
        if (!frame && window->isExposed())
            frame = window->frameMargins();
    } else if (const QMargins drawn = window->frameMargins(); isKnown(window) || !drawn.isNull()) {
        frame = drawn;
    }
    if (!frame)
        return g_lastSeen.value_or(QMargins());
    if (isKnown(window) && window->windowStates() == Qt::WindowNoState)
        g_lastSeen = frame;
    return *frame;
}

void noteFirstFrame(QWindow* window) {
    if (window && isKnown(window))
        System::note(window);
}

bool isHeld(QWindow* window) {
    return window && System::held(window);
}

bool programPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins logical(QMargins device, qreal ratio) {
    if (ratio <= 0)
        return device;
    // Rounded as Qt rounds the frame it reports once the window is up, so that a frame asked for
    // before the first showing and one seen later are the same number of logical pixels.
    const qreal scale = 1.0 / ratio;
    return {qRound(device.left() * scale), qRound(device.top() * scale),
            qRound(device.right() * scale), qRound(device.bottom() * scale)};
}

} // namespace WindowFrame
