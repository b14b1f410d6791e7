// Best.dat: the best streak as one signed 32-bit little-endian record.
#pragma once

#include <QString>
#include <QtGlobal>

namespace BestFile {

inline const QString kFileName = QStringLiteral("Best.dat");

// Reads the first record of an existing file; bytes after it are ignored. Throws Failure when
// the file is missing, is not a regular file, cannot be opened for reading and writing, or holds
// fewer than 4 bytes.
qint32 load(const QString& fileName);

// Replaces the file with exactly one record, in one step (SafeSave): a failed write keeps the
// old record, and nothing but the game's own leftovers beside it is ever removed. Anything but
// a regular file under the name, and a link that is not the running user's, is left as it is.
// Throws Failure on failure.
void save(const QString& fileName, qint32 best);

} // namespace BestFile
