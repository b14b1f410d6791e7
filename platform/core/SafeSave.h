// Replacing one of the game's own files (Best.dat, gerapon.ini) in one step, touching nothing of
// the player's beside it.
//
// The new content goes into a temporary file beside the file written, named ".gerapon-NAME.XXXXXX"
// (a name no player would pick), which is then renamed over it; a save killed part-way leaves the
// old file whole, and its temporary is cleared by the next save. A link at the name is followed
// only when the running user made it in a folder of their own: someone else's link could point
// the game, run by an admin, at a file the player has no right to change.
#pragma once

#include <QByteArray>
#include <QString>

namespace SafeSave {

// What the game's temporary files for `fileName` start with: ".gerapon-Best.dat." and the like.
QString temporaryPrefix(const QString& fileName);

// The file a save of `fileName` replaces: the name itself, or the end of its chain of links.
// Throws Failure (naming `fileName`) when that is anything but a regular file or a missing one,
// or when a link on the way is not the running user's to follow.
QString target(const QString& fileName);

// Why a save of `fileName` would not follow a link on the way (someone else's, or one in someone
// else's folder), or an empty string when there is no such link.
QString linkRefusal(const QString& fileName);

// Replaces `fileName` (that is, its target) with `bytes`, keeping the old file's mode and, where
// allowed, its owner; the folder holding it is synced after the rename. The game's own leftovers
// beside it go first. Throws Failure naming `fileName`; the old file is then as it was.
void write(const QString& fileName, const QByteArray& bytes);

} // namespace SafeSave
