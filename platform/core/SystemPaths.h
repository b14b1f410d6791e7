// Where the system says things are: the running program, the user's home and state folders.
// Paths are bytes, as the file system has them. The one place that reads the environment for
// them.
#pragma once

#include <QByteArray>

namespace SystemPaths {

// The running program's file, links resolved.
QByteArray executable();

// The user's home folder: $HOME when it is an absolute path, else the account's own home folder
// (as the system's tools find it when HOME is unset); empty when there is neither.
QByteArray home();

// Where the user's programs keep their state: $XDG_STATE_HOME when it is an absolute path (a
// relative one is invalid and ignored, as the base directory rules say), else ~/.local/state;
// empty without a home folder.
QByteArray stateHome();

} // namespace SystemPaths
