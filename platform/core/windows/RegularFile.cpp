#include "platform/core/RegularFile.h"

#include "platform/core/FileError.h"
#include "platform/core/windows/FolderHandle.h"
#include "platform/core/windows/SystemError.h"

#include <QDir>
#include <fcntl.h>
#include <io.h>

namespace RegularFile {

namespace {

QString openPath(QFile& into, const std::wstring& path, QIODevice::OpenMode mode) {
    const bool writing = mode & QIODevice::WriteOnly;
    // Shared with every other reader and writer, as the game's files always were. A file with
    // the read-only attribute refuses to be opened for writing: the player's word.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ | (writing ? GENERIC_WRITE : 0),
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // A folder is refused for its access, which says nothing: say what it is.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES)
            if (QString why = SystemError::reasonFor(attributes); !why.isEmpty())
                return why;
        return SystemError::reason(error);
    }
    // A device or a pipe under a file's name would be read as something else, or never end.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return FileError::kNotRegular;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file.get(), &info))
        return SystemError::reason(::GetLastError());
    if (QString why = SystemError::reasonFor(info.dwFileAttributes); !why.isEmpty())
        return why;
    // Windows refuses it to every account already; a system that keeps the attribute as the
    // file's mode (Wine) may not refuse it to an administrator.
    if (writing && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return FileError::kDenied;
    // Read or write as the handle was opened (_O_RDONLY is no flag of its own: it is 0).
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_BINARY);
    if (fd < 0)
        return SystemError::reason(ERROR_TOO_MANY_OPEN_FILES);
    file.release(); // the descriptor owns it now
    if (!into.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return into.errorString();
    }
    return {};
}

} // namespace

QString folderProblem(const QString& path) {
    if (QDir::isRelativePath(path))
        return FileError::kNoHome;
    const std::wstring name = FolderHandle::systemPath(FolderHandle::wide(path));
    if (name.empty())
        return SystemError::reason(ERROR_INVALID_NAME);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A link or junction is looked at where it leads.
        UniqueHandle there(::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!there || !::GetFileInformationByHandle(there.get(), &info))
            return (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                       ? FileError::kDanglingLink
                       : SystemError::reason(::GetLastError());
        return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? QString()
                                                                  : FileError::kFileInTheWay;
    }
    // Nothing there: why it cannot be made.
    if (::CreateDirectoryW(name.c_str(), nullptr))
        return {};
    const DWORD error = ::GetLastError();
    if (error == ERROR_PATH_NOT_FOUND)
        return FileError::kNoParentFolder;
    return SystemError::reason(error);
}

QString open(QFile& into, const FileAt& file, QIODevice::OpenMode mode) {
    if (FolderHandle::of(file.folder) == INVALID_HANDLE_VALUE)
        return SystemError::reason(FolderHandle::error(file.folder));
    return openPath(into, FolderHandle::pathOf(file), mode);
}

QString open(QFile& into, const QString& fileName, QIODevice::OpenMode mode) {
    const std::wstring path = FolderHandle::systemPath(FolderHandle::wide(fileName));
    if (path.empty())
        return SystemError::reason(ERROR_INVALID_NAME);
    return openPath(into, path, mode);
}

} // namespace RegularFile
