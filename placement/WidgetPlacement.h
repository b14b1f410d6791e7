// A window's placement read from its widget and given to it: the widget side of the nine saved
// integers.
#pragma once

#include "placement/WindowPlacement.h"

#include <QMargins>

class QWidget;

namespace WidgetPlacement {

// The window's placement, framed by `frame`, its size counting `counted` around the client area
// (see WindowPlacement::clientArea).
WindowPlacement of(const QWidget& window, QMargins frame, QMargins counted);

// Gives the window the placement's state and normal rectangle, which must be sane(), as a window
// framed by `frame` whose size counts `counted` around its client area.
void apply(const WindowPlacement& placement, QWidget& window, QMargins frame, QMargins counted);

} // namespace WidgetPlacement
