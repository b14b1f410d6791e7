// Replacing one of the game's own files (Best.dat, gerapon.ini) in one step, touching nothing of
// the player's beside it, and never a file the player protected.
//
// Everything happens relative to the folder the game opened (OpenFolder), by names as bytes: no
// folder renamed or swapped for a link after the game opened it can move a write elsewhere.
//
// Whether the file may be changed is the file system's own answer, asked of the file itself:
// it is opened for writing first, which its mode, its ACL, an immutable flag or a read-only disk
// may refuse; root, whom the mode cannot stop, is stopped by the owner's missing write bit. A
// refused file is never replaced.
//
// The new content goes into a temporary file beside the file written, named ".gerapon-NAME.XXXXXX"
// (a name no player would pick), which takes the old file's owner, mode and ACL and is then
// renamed over it; a save killed part-way leaves the old file whole, and its temporary is cleared
// by the next save. Where no such temporary can be made, or it cannot take the old file's owner,
// mode or ACL (a folder the player may not write, a file of someone else's that the player may
// write), the file itself is rewritten in place, as the old game saved it.
//
// A link at the name is followed only when the running user made it in a folder of their own:
// someone else's link could point the game, run by an admin, at a file the player has no right
// to change. Links are followed as the system follows them when the file is read, so the file
// saved is the file read.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QByteArray>
#include <QString>

namespace SafeSave {

// What the game's temporary files for `name` start with: ".gerapon-Best.dat." and the like.
QByteArray temporaryPrefix(const QByteArray& name);

// The file a save of `file` replaces: the name itself, or the end of its chain of links, in the
// folder that holds it. Throws Failure (naming `file`) when that is anything but a regular file
// or a missing one, or when a link on the way is not the running user's to follow.
FileAt target(const FileAt& file);

// Why a save of `file` would not follow a link on the way (someone else's, or one in someone
// else's folder), or an empty string when there is no such link.
QString linkRefusal(const FileAt& file);

// Replaces `file` (that is, its target) with `bytes`; the folder holding it is synced after the
// rename. The game's own leftovers beside it go first. Throws Failure naming `file`; the old
// file is then as it was.
void write(const FileAt& file, const QByteArray& bytes);

} // namespace SafeSave
