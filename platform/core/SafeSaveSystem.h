// Between SafeSave's shared part (SafeSave.cpp: the temporaries' names, the words of a failure,
// the tries) and each system's implementation of the rest (posix/SafeSave.cpp: links followed,
// the file replaced). For platform/core only: the rest of the game uses SafeSave.h.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QByteArray>
#include <QString>

namespace SafeSave {

// What a failed save could not do, for FileError::message.
inline const QString kWriteAction = QStringLiteral("書き込めません");
inline const QString kCreateAction = QStringLiteral("作成できません");

// Throws the Failure naming `file` (the name the game saves to, before its links).
[[noreturn]] void fail(const FileAt& file, const QString& action, const QString& reason);

// A new name for a temporary file of `name`: temporaryPrefix(name) and six random letters or
// digits. Another save may take it first: a name taken is tried again with another.
QByteArray temporaryName(const QByteArray& name);

// Whether `entry` is a name temporaryName(`name`) could have made: a leftover of a save killed
// before it was done. Nothing else of the player's ever goes.
bool isTemporaryName(const QByteArray& entry, const QByteArray& name);

// Each system's own.

// Where a save of `file` would write, following its links: `why` is empty when it may.
struct Destination {
    FileAt file;
    QString why;
    bool linkRefused = false;
};
Destination follow(const FileAt& file);

// One try at saving `bytes` to `at` (the target of `named`): the game's leftovers beside it
// cleared, the old file opened for writing (the file system's word on whether it may change),
// the bytes put in a temporary that takes the old file's place, or written in place where no
// temporary can. False when another program swapped the file meanwhile and the save should be
// tried again; throws Failure (fail()) otherwise.
bool saveAt(const FileAt& named, const FileAt& at, const QByteArray& bytes);

} // namespace SafeSave
