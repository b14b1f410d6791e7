// Every file the game reads or replaces must be a regular file (a link to one is fine): a FIFO
// would hold the game up for ever, and a device would be read as zeros or replaced by a save.
// The check lives here, once, for every file the game touches.
#pragma once

#include <QFile>
#include <QString>

namespace RegularFile {

// A system error number in the same words: ファイルが見つかりません, アクセスが拒否されました...
QString reasonForError(int error);

// Why `fileName` cannot be used as a regular file, in Japanese, or an empty string when it can.
// Links are followed. A missing file is a problem unless `missingIsFine` (a save creates it).
QString problem(const QString& fileName, bool missingIsFine = false);

// Why `path` cannot be the folder the game plays in, or an empty string when it is one (a link
// to one is fine): a file or a dangling link in its place, or a folder that cannot be made. A
// folder that is not there yet is made.
QString folderProblem(const QString& path);

// Opens `fileName` into `file` for ReadOnly or ReadWrite, never creating it and never waiting:
// the name is checked first and the opened file again, so a FIFO or device slipped in between
// is refused as well. Returns an empty string on success, else the reason in Japanese.
[[nodiscard]] QString open(QFile& file, const QString& fileName, QIODevice::OpenMode mode);

} // namespace RegularFile
