// The frame the window manager draws around a top-level window.
#pragma once

#include <QMargins>

class QWindow;

namespace WindowFrame {

// The frame's margins around `window`. Qt learns them only once the window manager has framed
// a shown window; for a window not shown yet the X window manager is asked what it will add,
// so a saved outer size can be turned into the right inner size before the first showing.
QMargins margins(QWindow* window);

} // namespace WindowFrame
