// Classic screen-centred placement for the dialogs.
#pragma once

class QWidget;

// Puts the window's outer frame in the middle of its screen, never above or left of the screen's
// top-left corner.
void centreOnScreen(QWidget& window);
