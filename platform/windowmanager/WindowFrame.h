// The frame the window manager draws around a top-level window.
#pragma once

#include <QMargins>
#include <QtGlobal>

class QWindow;

namespace WindowFrame {

// The frame's margins around `window`, in Qt's logical pixels like the window's geometry, as well
// as they can be known now. Once the window manager has framed the window, its real frame.
// Before, so that a saved outer size can be turned into the right inner size before the first
// showing: the frame the X window manager says it will draw, asked only of one that runs and
// waited for a few tens of milliseconds at most (for a main window, the frame noted at the last
// start, when the same window manager runs); failing that, the last frame seen around a
// window of the program; failing that, none. Whoever places a window by a frame that was not
// yet its real one corrects the window once it is framed (see FrameSettler).
QMargins margins(QWindow* window);

// Whether the frame around `window` is its real one: the window is shown and framed.
bool isKnown(QWindow* window);

// Notes the frame around `window`, first framed in its normal state, for the next start: a main
// window of the game is then placed by it before it is framed, neither waiting for the window
// manager nor corrected once framed. Later frames may be passing ones (a window manager may tell
// the maximized frame a moment after restoring the window).
void noteFirstFrame(QWindow* window);

// Whether the X window manager still holds `window`, which the program has hidden: it has not yet
// let go of it (ICCCM's WM_STATE is still set).
bool isHeld(QWindow* window);

// Whether the program chooses where its windows stand: not on Wayland, where the compositor
// places every window.
bool programPlacesWindows();

// A frame the X window manager gives in device pixels, in logical pixels at `ratio` device
// pixels to one logical pixel.
QMargins logical(QMargins device, qreal ratio);

} // namespace WindowFrame
