// Placing a window in the middle of its screen at its first showing.
#pragma once

#include <QMargins>

class QWidget;

// Puts the window's outer frame in the middle of its screen, never above or left of the screen's
// top-left corner. Before the first showing the frame is the best that can be known then
// (FrameSettler::frame); if the window manager then frames the window otherwise, the window is
// centred again by its real frame.
void centreOnScreen(QWidget& window);

// The same by a frame of `frame`.
void centreOnScreen(QWidget& window, QMargins frame);
