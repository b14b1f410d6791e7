// Japanese wording of why a file operation failed.
#pragma once

#include <QFileDevice>
#include <QString>

namespace FileError {

// "/home/player/gerapon/Best.dat を開けません: ファイルが見つかりません" and the like: the file's
// whole path, what could not be done, and why. `action` is the verb phrase
// ("開けません", "書き込めません"); the reason is worked out from the file and the device's error.
QString message(const QString& fileName, const QString& action, const QFileDevice& file);

// The same wording with the reason already known.
QString message(const QString& fileName, const QString& action, const QString& reason);

} // namespace FileError
