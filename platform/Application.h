// What every program that shows the game's windows sets up on its application object.
#pragma once

namespace Application {

// The title "ゲラポン" (window captions, error boxes), the desktop entry the windows belong to,
// the font mapping, the raised look and Qt's own texts in Japanese.
// Call once, right after the QApplication is constructed.
void setUp();

} // namespace Application
