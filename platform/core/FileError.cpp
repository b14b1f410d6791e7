/*
 * Builds the sentence for a failed file operation in two steps: the device's error is turned into
 * a reason, which the overload taking a ready reason then joins to the path and the action.
 */
#include "platform/core/FileError.h"

#include <QFileInfo>

namespace FileError {

QString readFailed(const QString& detail) {
    return QStringLiteral("読み込み中にエラーが発生しました（%1）").arg(detail);
}

QString writeFailed(const QString& detail) {
    return QStringLiteral("書き込み中にエラーが発生しました（%1）").arg(detail);
}

QString message(const QString& fileName, const QString& action, const QFileDevice& file) {
    const QFileInfo info(fileName);
    QString reason;
    switch (file.error()) {
    case QFileDevice::OpenError:
        // Asked before exists(), which is true for a folder as well. A link to nothing counts as
        // missing, and whatever is left is reported as denied.
        if (info.isDir())
            reason = kFolder;
        else if (!info.exists())
            reason = kMissing;
        else
            reason = kDenied;
        break;
    case QFileDevice::ReadError:
        reason = readFailed(file.errorString());
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        reason = writeFailed(file.errorString());
        break;
    default:
        reason = file.errorString();
        break;
    }
    return message(fileName, action, reason);
}

QString message(const QString& fileName, const QString& action, const QString& reason) {
    // The whole path: a player who started the game from the wrong folder sees where it looked.
    const QString shown = fileName.startsWith(QLatin1String("~/"))
                              ? fileName
                              : QFileInfo(fileName).absoluteFilePath();
    // All three go in by one arg() call, so a "%2" within a file name stays as it is.
    return QStringLiteral("%1 を%2: %3").arg(shown, action, reason);
}

} // namespace FileError
