// On Windows the system draws the frame, and Qt reports it from the window's styles as soon as
// the native window exists, before it is first shown: there is nothing to ask of a window
// manager, nothing to wait for and nothing to note for the next start.
#include "platform/windowmanager/WindowFrameSystem.h"

#include <QWindow>

namespace WindowFrame::System {

bool managesFrames() {
    return false;
}

std::optional<QMargins> told(QWindow*, bool) {
    return std::nullopt;
}

bool framed(QWindow* window) {
    return window->isVisible();
}

void note(QWindow*) {}

bool held(QWindow*) {
    return false;
}

// Qt hears of every change of the window's state from the system itself. (The seam takes the
// call by value, for the X11 layer to keep.)
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void watchDrops(QWindow*, QObject*, std::function<void()>) {}

} // namespace WindowFrame::System
