// Placing a window in the middle of its screen at its first showing.
#pragma once

class QWidget;

// Puts the window's outer frame in the middle of its screen, never above or left of the screen's
// top-left corner. Before the first showing the frame comes from the window manager, since Qt
// learns it only once the window is up.
void centreOnScreen(QWidget& window);
