#include "placement/WidgetPlacement.h"

#include <QWidget>

namespace WidgetPlacement {

WindowPlacement of(const QWidget& window, QMargins frame) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        p.state = WindowPlacement::Minimized;
    else if (state & Qt::WindowMaximized)
        p.state = WindowPlacement::Maximized;
    // Qt keeps the normal geometry of a maximized window; a minimized one keeps its geometry.
    const QRect outer = window.normalGeometry().marginsAdded(frame);
    p.left = outer.x();
    p.top = outer.y();
    p.right = outer.x() + outer.width();
    p.bottom = outer.y() + outer.height();
    return p;
}

void apply(const WindowPlacement& placement, QWidget& window, QMargins frame) {
    const Qt::WindowStates others =
        window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    // The normal rectangle belongs to the normal state; a window shown maximized keeps it for
    // when it is restored.
    if (others != window.windowState())
        window.setWindowState(others);
    const QRect outer(placement.left, placement.top, placement.right - placement.left,
                      placement.bottom - placement.top);
    window.setGeometry(outer.marginsRemoved(frame));
    if (placement.state == WindowPlacement::Minimized)
        window.setWindowState(others | Qt::WindowMinimized);
    else if (placement.state == WindowPlacement::Maximized)
        window.setWindowState(others | Qt::WindowMaximized);
}

} // namespace WidgetPlacement
