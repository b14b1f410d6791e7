// One value of an INI file, read or written in a single call; the rest of the file is kept.
#pragma once

#include <QString>

namespace IniFile {

// The value of `key` in `section`; the empty string when the file, section or key is missing or
// the file cannot be read.
QString read(const QString& fileName, const QString& section, const QString& key);

// Sets `key` in `section`, keeping every other section, key and comment. The file is replaced
// in one step, so a write that fails leaves the old file as it was. Throws Failure.
void write(const QString& fileName, const QString& section, const QString& key,
           const QString& value);

} // namespace IniFile
