// What every program that shows the game's windows sets up on its application object.
#pragma once

namespace Application {

// The title "ゲラポン" (window captions, error boxes), the font mapping and the raised look.
// Call once, right after the QApplication is constructed.
void setUp();

} // namespace Application
