// Where the system says things are: the running program, the user's home and state folders.
// Paths are bytes, as the file system has them, with '/' between folders on every system. The
// one place that reads the environment for them.
#pragma once

#include <QByteArray>

namespace SystemPaths {

// The running program's file, links resolved.
QByteArray executable();

// The user's home folder; empty when there is none. On a POSIX system: $HOME when it is an
// absolute path, else the account's own home folder (as the system's tools find it when HOME is
// unset).
QByteArray home();

// Where the user's programs keep their state; empty when there is no such folder. On a POSIX
// system: $XDG_STATE_HOME when it is an absolute path (a relative one is invalid and ignored, as
// the base directory rules say), else ~/.local/state; empty without a home folder.
QByteArray stateHome();

} // namespace SystemPaths
