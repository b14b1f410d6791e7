// The size hints every top-level window gives the window manager.
#pragma once

namespace SizeHints {

// Gives every top-level window a base size of 0 × 0. Qt leaves it unset (-1 × -1) and, at a
// display scale above 100 %, sends it to the X window manager multiplied by the scale: a
// negative base size, on which fluxbox computes a window of 65535 × 65535 pixels that can be
// neither drawn nor closed. Call once, before the first window is created; does nothing on
// other platforms.
void install();

} // namespace SizeHints
