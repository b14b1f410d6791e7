// A window's placement read from its widget and given to it: the widget side of the nine saved
// integers.
#pragma once

#include "placement/WindowPlacement.h"

#include <QMargins>

class QWidget;

namespace WidgetPlacement {

// The window's placement, its outer rectangle grown from the client area by `frame`.
WindowPlacement of(const QWidget& window, QMargins frame);

// Gives the window the placement's state and normal rectangle, which must be sane().
void apply(const WindowPlacement& placement, QWidget& window, QMargins frame);

} // namespace WidgetPlacement
