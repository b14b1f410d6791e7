// What the system says of a file (an error number, a struct stat), in the words of every box
// (FileError): for the POSIX implementations in this folder only.
#pragma once

#include <QString>

struct stat;

namespace RegularFile {

// A system error number in the same words: ファイルが見つかりません, アクセスが拒否されました...
QString reasonForError(int error);

// Why what `st` describes is no regular file, or an empty string when it is one.
QString reasonFor(const struct stat& st);

// Whether the game, run as root (who may write any file), leaves the file alone all the same:
// its owner took its write bit away. A read-only record is the player saying no, whoever runs
// the game.
bool writeProtectedFromAdmin(const struct stat& st);

} // namespace RegularFile
