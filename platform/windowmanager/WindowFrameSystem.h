// Between WindowFrame's shared part (WindowFrame.cpp: which frame to go by, when it is known) and
// what a system's window manager tells of it (x11/WindowFrame.cpp). For platform/windowmanager
// only: the rest of the game uses WindowFrame.h.
#pragma once

#include "platform/windowmanager/WindowFrame.h"

#include <QMargins>
#include <optional>

class QWindow;

namespace WindowFrame::System {

// Whether a window manager of the system's kind runs the display and tells the frames it draws
// (an X server's). Otherwise the frame is Qt's own word (Wayland, where Qt draws it itself; a
// system that reports it itself).
bool managesFrames();

// The frame the window manager has told `window`, in logical pixels; when `ask`, and it has not
// framed the window yet, the one it says it will draw, or the one noted at the last start.
std::optional<QMargins> told(QWindow* window, bool ask);

// Whether the window manager has framed `window`.
bool framed(QWindow* window);

// Notes the frame around `window`, framed in its normal state, for the next start.
void note(QWindow* window);

// Whether the window manager still holds `window`, which the program has hidden.
bool held(QWindow* window);

} // namespace WindowFrame::System
