// What every program that shows the game's windows sets up on its application object.
#pragma once

namespace Application {

// The title "ゲラポン" (window captions, error boxes), the desktop entry the windows belong to,
// the font mapping and the classic look.
// Call once, right after the QApplication is constructed.
void setUp();

} // namespace Application
