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

// Replaces the file with exactly one record. The new file is written beside the old one and
// renamed over it, so a failed write keeps the old record; it keeps the old file's mode (and
// owner, where allowed), and the folder is synced after the rename. Leftovers of saves killed
// before their rename are removed first. Anything but a regular file under the name is left as
// it is. Throws Failure on failure.
void save(const QString& fileName, qint32 best);

} // namespace BestFile
