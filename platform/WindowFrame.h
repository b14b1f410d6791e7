// The frame the window manager draws around a top-level window.
#pragma once

#include <QMargins>
#include <QtGlobal>

class QWindow;

namespace WindowFrame {

// The frame's margins around `window`, in Qt's logical pixels like the window's geometry. Qt
// learns them only once the window manager has framed a shown window; for a window not shown
// yet the X window manager is asked what it will add, so a saved outer size can be turned into
// the right inner size before the first showing.
QMargins margins(QWindow* window);

// A frame the X window manager gives in device pixels, in logical pixels at `ratio` device
// pixels to one logical pixel.
QMargins logical(QMargins device, qreal ratio);

} // namespace WindowFrame
