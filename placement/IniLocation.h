// Where gerapon.ini lives: beside the executable, so that each copy of the game keeps its own;
// for a game whose folder is not the player's to write, in the player's state folder. Decided
// here from what the platform tells of the program and the user's folders (SystemPaths).
#pragma once

#include "platform/core/OpenFolder.h"

namespace IniLocation {

// The file's name for a program file named `executableName`: its extension, if any, replaced by
// ".ini".
QByteArray nameFor(const QByteArray& executableName);

// The file beside this program: its folder opened now.
FileAt besideExecutable();

// Where the placement is read from and written to. Beside the executable when that folder may
// be written; else in `stateFolder`, though a file beside the executable is still read until the
// user has one of their own.
struct Files {
    FileAt readFrom;
    FileAt writeTo;
};
Files choose(const FileAt& besideExecutable, bool folderWritable, const OpenFolder& stateFolder);
// The same for this program, its folders opened now (and the state folder made, when it is the
// one written): called once, at the start. The state folder is gerapon/ in the user's.
Files forThisProgram();

// The player's own folder for the game's state: gerapon/ in the user's state folder, made now
// when it is missing; no folder without a home folder.
OpenFolder stateFolder();

// Whether the placement may be written in the executable's folder: never in an installed game's
// (under /usr), even for an admin who could, since all its users read the file there.
bool mayWriteBeside(const OpenFolder& executableFolder);

} // namespace IniLocation
