// What every program that shows the game's windows sets up on its application object.
#pragma once

#include <array>

class QIcon;

namespace Application {

// The sizes the desktop icons come in, each drawn in whole pixels of the icon's map.
inline constexpr std::array kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The icon of every window: the whole set the desktop entry installs, so docks and task
// switchers pick a sharp one at their size.
QIcon icon();

// The title "ゲラポン" (window captions, error boxes), the desktop entry the windows belong to,
// their X window class, size hints and icon, the font mapping, the raised look and Qt's own
// texts in Japanese. Call once, right after the QApplication is constructed.
void setUp();

} // namespace Application
