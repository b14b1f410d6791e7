// How the system's own programs end the lines of a text file they make: a player's editor shows
// a file of ours as one of its own.
#pragma once

#include <QByteArray>

namespace LineEnd {

// The line end of a new text file: LF on a POSIX system, CR LF on Windows.
QByteArray ofNewFiles();

} // namespace LineEnd
