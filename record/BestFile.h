// Best.dat: the best streak as one signed 32-bit little-endian record.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QtGlobal>

namespace BestFile {

inline constexpr char kFileName[] = "Best.dat";

// The record in `folder`, the folder the game plays in.
inline FileAt in(const OpenFolder& folder) {
    return {folder, kFileName};
}

// Reads the first record of an existing file; bytes after it are ignored. Throws Failure when
// the file is missing, is not a regular file, cannot be opened for reading and writing (a
// read-only record is refused here, not at the first new best), or holds fewer than 4 bytes.
qint32 load(const FileAt& file);

// Replaces the file with exactly one record, in one step (SafeSave): a failed write keeps the
// old record, and nothing but the game's own leftovers beside it is ever removed. Anything but
// a regular file under the name, a file its owner made read-only, and a link that is not the
// running user's, is left as it is. Throws Failure on failure.
void save(const FileAt& file, qint32 best);

} // namespace BestFile
