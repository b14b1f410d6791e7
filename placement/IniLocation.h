// Where gerapon.ini lives: beside the executable, so that each copy of the game keeps its own;
// for a game whose folder is not the player's to write, in the player's state folder.
#pragma once

#include <QString>

namespace IniLocation {

// The executable's full path with its extension, if any, replaced by ".ini".
QString besideExecutable();

// Where the placement is read from and written to. Beside the executable when that folder may
// be written; else in `stateFolder`, though a file beside the executable is still read until the
// user has one of their own.
struct Files {
    QString readFrom;
    QString writeTo;
};
Files choose(const QString& besideExecutable, bool folderWritable, const QString& stateFolder);
// The same for this program: $XDG_STATE_HOME/gerapon, by default ~/.local/state/gerapon.
Files forThisProgram();

// Whether the placement may be written in the executable's folder: never in an installed game's
// (under /usr), even for an admin who could, since all its users read the file there.
bool mayWriteBeside(const QString& executableFolder);

} // namespace IniLocation
