// The frame the window manager draws around a top-level window.
#pragma once

#include <QList>
#include <QMargins>
#include <QSize>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;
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

// Calls `dropped`, as long as `context` lives, each time the X window manager drops every state
// of `window` at once by deleting the property that lists them, as it withdraws the window, or
// as fluxbox un-maximizes it by its own key. Qt does not see that: it goes on taking the window
// for maximized.
void onStatesDropped(QWindow* window, QObject* context, std::function<void()> dropped);

// Whether the program chooses where its windows stand: not on Wayland, where the compositor
// places every window.
bool programPlacesWindows();

// A frame the X window manager gives in device pixels, in logical pixels at `ratio` device
// pixels to one logical pixel.
QMargins logical(QMargins device, qreal ratio);

// The frame a note of noteFirstFrame holds (the window manager's check window, then the frame's
// left, right, top and bottom in device pixels), when it is one to place a window by: exactly
// those five numbers, naming `manager`, the window manager that runs, with a frame that leaves
// room on a screen of `screen` device pixels. Another program may have written anything there;
// such a note is ignored. A note that passes is still only a hint: a window placed by it is
// corrected once framed if the window manager frames it otherwise.
std::optional<QMargins> notedFrame(const QList<quint32>& note, quint32 manager, QSize screen);

} // namespace WindowFrame
