// Every file the game reads or replaces must be a regular file (a link to one is fine): a FIFO
// would hold the game up for ever, and a device would be read as zeros or replaced by a save.
// The check lives here, once, for every file the game touches.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QFile>
#include <QString>

namespace RegularFile {

// Why `path` cannot be the folder the game plays in, or an empty string when it is one (a link
// to one is fine): a file or a dangling link in its place, or a folder that cannot be made. A
// folder that is not there yet is made. A path that is not absolute ("~/.local/share/gerapon",
// where no home folder is known) is never one: nothing is made under the current folder.
QString folderProblem(const QString& path);

// Opens `file` into `into` for ReadOnly or ReadWrite, never creating it and never waiting: the
// name is checked first and the opened file again, so a FIFO or device slipped in between is
// refused as well. A file opened for writing must be one its owner lets be written (above).
// Returns an empty string on success, else the reason in Japanese.
[[nodiscard]] QString open(QFile& into, const FileAt& file, QIODevice::OpenMode mode);
// The same for a file named by its path.
[[nodiscard]] QString open(QFile& into, const QString& fileName, QIODevice::OpenMode mode);

} // namespace RegularFile
