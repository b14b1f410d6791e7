#include "placement/WidgetPlacement.h"

#include <QWidget>

namespace WidgetPlacement {

WindowPlacement of(const QWidget& window, QMargins frame, QMargins counted) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        p.state = WindowPlacement::Minimized;
    else if (state & Qt::WindowMaximized)
        p.state = WindowPlacement::Maximized;
    // Qt keeps the normal geometry of a maximized window; a minimized one keeps its geometry.
    p.setClientArea(window.normalGeometry(), frame, counted);
    return p;
}

void apply(const WindowPlacement& placement, QWidget& window, QMargins frame, QMargins counted) {
    const Qt::WindowStates others =
        window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    // The normal rectangle belongs to the normal state; a window shown maximized keeps it for
    // when it is restored.
    if (others != window.windowState())
        window.setWindowState(others);
    window.setGeometry(placement.clientArea(frame, counted));
    if (placement.state == WindowPlacement::Minimized)
        window.setWindowState(others | Qt::WindowMinimized);
    else if (placement.state == WindowPlacement::Maximized)
        window.setWindowState(others | Qt::WindowMaximized);
}

} // namespace WidgetPlacement
