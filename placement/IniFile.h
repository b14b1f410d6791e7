// One value of an INI file, read or written in a single call; the rest of the file is kept.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QList>
#include <QString>
#include <utility>

namespace IniFile {

// The value of `key` in `section`; the empty string when the file, section or key is missing or
// the file cannot be read.
QString read(const FileAt& file, const QString& section, const QString& key);

// Sets `key` in `section`, keeping every other section, key and comment. The file is replaced
// in one step (SafeSave), so a write that fails leaves the old file as it was; a file its owner
// made read-only is not written. Throws Failure.
void write(const FileAt& file, const QString& section, const QString& key, const QString& value);

// Sets each key of `values` in `section` the same way, all in the one replacement of the file.
void write(const FileAt& file, const QString& section,
           const QList<std::pair<QString, QString>>& values);

} // namespace IniFile
