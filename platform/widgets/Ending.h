// The program's one end. Asked to stop (a logout, `kill`, Ctrl+C), the game ends as its main
// window's close box ends it, whatever box or dialog is open or about to open.
#pragma once

namespace Ending {

// Begins the end, once: every box and dialog open closes, innermost first, as by its close box
// (a question is answered no), the boxes waiting are dropped, every window closes, and every
// event loop returns, the program's own with status 0. The code that opened a box goes on from
// there, and opens nothing more. Calling it again changes nothing.
void begin();

// Whether the end has begun, or a stop signal has come that will begin it once the event loop
// runs: a box or dialog asked to open from then on does not.
bool begun();

} // namespace Ending
