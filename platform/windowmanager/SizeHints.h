// The size hints every top-level window gives the X window manager.
#pragma once

class QSize;
class QWindow;

namespace SizeHints {

// Gives every top-level window a base size the X window manager can work with. Qt leaves it
// unset (-1 × -1) and, at a display scale above 100 %, sends it multiplied by the scale: a
// negative base size, on which fluxbox computes a window of 65535 × 65535 pixels that can be
// neither drawn nor closed. Qt also asks for sizes in steps of one logical pixel, which at
// 150 % and above is 2 device pixels or more: from a base of 0 the window manager would cut an
// odd device size down, and the bottom row of the playfield with it. So the base is chosen for
// the size the window is shown at. Call once, before the first window is created; does nothing
// on other platforms.
void install();

// Has the window manager allow `window` the logical size `size`, before the window is resized to
// it while shown.
void allow(QWindow& window, QSize size);

} // namespace SizeHints
