#include "platform/core/FileError.h"

#include <QFileInfo>
#include <QSaveFile>

namespace FileError {

QString message(const QString& fileName, const QString& action, const QFileDevice& file) {
    const QFileInfo info(fileName);
    const bool creating = qobject_cast<const QSaveFile*>(&file) != nullptr;
    QString reason;
    switch (file.error()) {
    case QFileDevice::OpenError:
        if (info.isDir())
            reason = QStringLiteral("同じ名前のフォルダーがあります");
        else if (!info.exists() && !creating)
            reason = QStringLiteral("ファイルが見つかりません");
        else
            reason = QStringLiteral("アクセスが拒否されました");
        break;
    case QFileDevice::ReadError:
        reason = QStringLiteral("読み込み中にエラーが発生しました（%1）").arg(file.errorString());
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        reason = QStringLiteral("書き込み中にエラーが発生しました（%1）").arg(file.errorString());
        break;
    default:
        reason = file.errorString();
        break;
    }
    return message(fileName, action, reason);
}

QString message(const QString& fileName, const QString& action, const QString& reason) {
    // The whole path: a player who started the game from the wrong folder sees where it looked.
    return QStringLiteral("%1 を%2: %3")
        .arg(QFileInfo(fileName).absoluteFilePath(), action, reason);
}

} // namespace FileError
