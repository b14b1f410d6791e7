/*
 * Turns what Windows reports about a file into text for the player. Error codes that mean the same
 * to a player share one sentence, and attribute bits are judged apart from them, with an empty
 * string for no objection. Neither lookup keeps state or asks the system anything, so a caller has
 * to take GetLastError before another system call replaces it.
 */
#include "platform/core/windows/SystemError.h"

#include "platform/core/FileError.h"

namespace SystemError {

QString reason(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY: // a file where a folder on the way should be
        return FileError::kMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return FileError::kDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("ほかのプログラムが使用しています");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return FileError::kFileInTheWay;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("ディスクの空き領域が足りません");
    case ERROR_NOT_READY:
        return QStringLiteral("ドライブの準備ができていません");
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return QStringLiteral("名前が正しくありません");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("パスが長すぎます");
    case ERROR_CANT_RESOLVE_FILENAME:
        return QStringLiteral("リンクが多すぎます");
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return QStringLiteral("このドライブではできません");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return QStringLiteral("ディスクを読み書きできません");
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return QStringLiteral("ネットワークが切断されました");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return QStringLiteral("メモリが足りません");
    case ERROR_TOO_MANY_OPEN_FILES:
        return QStringLiteral("開いているファイルが多すぎます");
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return QStringLiteral("ファイルを置き換えられません");
    default:
        // Code 0 ends here too and reads "エラー 0 が発生しました": the result is never empty, so call this
        // only after a failure.
        return QStringLiteral("エラー %1 が発生しました").arg(error);
    }
}

// INVALID_FILE_ATTRIBUTES has every bit set and would pass for a folder, so callers rule it out
// first. Read-only and reparse point bits are not judged here; callers test those themselves.
QString reasonFor(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileError::kFolder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return FileError::kNotRegular;
    return {};
}

} // namespace SystemError
