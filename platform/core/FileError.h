// Japanese wording of why a file operation failed.
#pragma once

#include <QFileDevice>
#include <QString>

namespace FileError {

// Why a file could not be used, in the words every box gives: the one table of them.
inline const QString kMissing = QStringLiteral("ファイルが見つかりません");
inline const QString kFolder = QStringLiteral("同じ名前のフォルダーがあります");
inline const QString kDenied = QStringLiteral("アクセスが拒否されました");
// Anything that is neither a regular file nor a folder.
inline const QString kNotRegular = QStringLiteral("通常のファイルではありません");
// Where a folder should be.
inline const QString kFileInTheWay = QStringLiteral("同じ名前のファイルがあります");
inline const QString kDanglingLink = QStringLiteral("リンク先が見つかりません");
inline const QString kNoParentFolder = QStringLiteral("上のフォルダーを作成できません");
// A folder under the home folder, with no home folder known.
inline const QString kNoHome =
    QStringLiteral("ホームフォルダーがわかりません（HOME が設定されていません）");
// Links a save will not write through.
inline const QString kOthersLink = QStringLiteral("ほかのユーザーのリンクです");
inline const QString kLinkInOthersFolder =
    QStringLiteral("ほかのユーザーのフォルダーにあるリンクです");
// A save that found another file in place of the one it was replacing, every time it tried.
inline const QString kSwapped = QStringLiteral("保存中にファイルが入れ替えられました");
// With the system's own words for what went wrong.
QString readFailed(const QString& detail);
QString writeFailed(const QString& detail);

// "/home/player/gerapon/Best.dat を開けません: ファイルが見つかりません" and the like: the file's
// whole path (or one under the home folder written "~/...", as is), what could not be done, and
// why. `action` is the verb phrase
// ("開けません", "書き込めません"); the reason is worked out from the file and the device's error.
QString message(const QString& fileName, const QString& action, const QFileDevice& file);

// The same wording with the reason already known.
QString message(const QString& fileName, const QString& action, const QString& reason);

} // namespace FileError
