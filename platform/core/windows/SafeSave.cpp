#include "platform/core/SafeSave.h"
#include "platform/core/SafeSaveSystem.h"

#include "platform/core/FileError.h"
#include "platform/core/windows/FolderHandle.h"
#include "platform/core/windows/SystemError.h"

#include <QList>
#include <aclapi.h>
#include <algorithm>
#include <memory>
#include <optional>

namespace SafeSave {
namespace {

using SystemError::reason;
using SystemError::reasonFor;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the player may have given the old file, which the new one keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Which file a handle is open on: its volume and its number there.
struct FileId {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// What stands at `path` itself, a link not followed, opened for its attributes only (which no
// other program's sharing stands in the way of) and, when `owner`, for its owner too.
UniqueHandle lookAtName(const std::wstring& path, bool owner = false) {
    return UniqueHandle(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES | (owner ? READ_CONTROL : 0), kShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The owner the system gives the files the running user makes: the user, or for an
// administrator the Administrators group. Either is the user's own.
bool isMine(PSID owner) {
    HANDLE process = nullptr;
    if (!owner || !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &process))
        return false;
    const UniqueHandle token(process);
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        ::GetTokenInformation(token.get(), kind, nullptr, 0, &size);
        auto buffer = std::make_unique<char[]>(size);
        if (!::GetTokenInformation(token.get(), kind, buffer.get(), size, &size))
            continue;
        const PSID me = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid
                                          : reinterpret_cast<TOKEN_OWNER*>(buffer.get())->Owner;
        if (::EqualSid(owner, me))
            return true;
    }
    return false;
}

// Whether what `handle` is open on (with READ_CONTROL) is the running user's; an empty string,
// or why it cannot be told.
std::optional<bool> ownedByMe(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &security) != ERROR_SUCCESS)
        return std::nullopt;
    const bool mine = isMine(owner);
    ::LocalFree(security);
    return mine;
}

// The link at `link` may be followed by a save: the running user made it, in a folder of their
// own. The game may run as an administrator in a player's folder.
QString linkProblem(const FileAt& link) {
    const UniqueHandle handle = lookAtName(FolderHandle::pathOf(link), true);
    if (!handle)
        return reason(::GetLastError());
    const std::optional<bool> linkMine = ownedByMe(handle.get());
    if (!linkMine)
        return reason(::GetLastError());
    if (!*linkMine)
        return FileError::kOthersLink;
    const std::optional<bool> folderMine = ownedByMe(FolderHandle::of(link.folder));
    if (!folderMine)
        return reason(::GetLastError());
    if (!*folderMine)
        return FileError::kLinkInOthersFolder;
    return {};
}

// The path the system gives an open file, links resolved.
std::wstring finalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n);
    }
}

// A save killed before its replace leaves its temporary file beside the target; only files
// named as the game names them go, never anything else of the player's. A folder that may not
// be listed keeps them.
void removeLeftovers(const FileAt& file) {
    const std::wstring pattern =
        FolderHandle::pathOf(file.folder, temporaryPrefix(file.name) + '*');
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    QList<QByteArray> leftovers;
    do {
        const QByteArray name = FolderHandle::bytes(found.cFileName);
        if (isTemporaryName(name, file.name) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            leftovers.append(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const QByteArray& name : leftovers)
        ::DeleteFileW(FolderHandle::pathOf(file.folder, name).c_str());
}

bool writeAll(HANDLE file, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD done = 0;
        if (!::WriteFile(file, p, DWORD(std::min<qsizetype>(left, 1 << 20)), &done, nullptr) ||
            done == 0)
            return false;
        p += done;
        left -= done;
    }
    return true;
}

[[noreturn]] void failWriting(const FileAt& named, DWORD error) {
    fail(named, kWriteAction, FileError::writeFailed(reason(error)));
}

// The file rewritten where it stands, through to the disk.
void writeInPlace(const FileAt& named, const std::wstring& path, const QByteArray& bytes) {
    // Written before it is cut to size: a write that fails on a full disk leaves the old bytes
    // past those it managed.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
    if (!file)
        fail(named, kWriteAction, reason(::GetLastError()));
    if (!writeAll(file.get(), bytes) || !::SetEndOfFile(file.get()) ||
        !::FlushFileBuffers(file.get()))
        failWriting(named, ::GetLastError());
    if (!file.reset())
        failWriting(named, ::GetLastError());
}

// The replace is only lasting once the folder is on disk too. A folder that cannot be flushed
// changes nothing for the player: the file is already in place.
void flushFolder(const OpenFolder& folder) {
    const std::wstring path = FolderHandle::pathOf(folder);
    const UniqueHandle handle(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle)
        ::FlushFileBuffers(handle.get());
}

} // namespace

Destination follow(const FileAt& file) {
    if (FolderHandle::of(file.folder) == INVALID_HANDLE_VALUE)
        return {file, reason(FolderHandle::error(file.folder))};
    const std::wstring path = FolderHandle::pathOf(file);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return {file, {}}; // the save creates it
        return {file, reason(error)};
    }
    // The replace would put the file in place of a folder.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {file, reasonFor(attributes)};
    if (const QString why = linkProblem(file); !why.isEmpty())
        return {file, why, true};
    // Followed as the system follows it when the file is read: to where it leads in the end.
    const UniqueHandle target(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {file, FileError::kDanglingLink};
        return {file, reason(error)};
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(target.get(), &info))
        return {file, reason(::GetLastError())};
    if (const QString why = reasonFor(info.dwFileAttributes); !why.isEmpty())
        return {file, why};
    const std::wstring final = finalPath(target.get());
    const std::size_t slash = final.rfind(L'\\');
    if (final.empty() || slash == std::wstring::npos)
        return {file, reason(::GetLastError())};
    FileAt at{OpenFolder::open(FolderHandle::keptPath(final.substr(0, slash + 1))),
              FolderHandle::bytes(final.substr(slash + 1))};
    return {at, {}};
}

bool saveAt(const FileAt& named, const FileAt& at, const QByteArray& bytes) {
    const std::wstring path = FolderHandle::pathOf(at);
    removeLeftovers(at);

    // The old file, opened for writing: the system's own word on whether this user may change
    // it (the read-only attribute, its ACL, a write-protected disk). Nothing is written to it
    // unless no temporary can take its place.
    std::optional<FileId> old;
    DWORD oldAttributes = 0;
    {
        const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                              kShareAll, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND)
                fail(named, kWriteAction, reason(error));
        } else {
            BY_HANDLE_FILE_INFORMATION info;
            if (!::GetFileInformationByHandle(file.get(), &info))
                fail(named, kWriteAction, reason(::GetLastError()));
            if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                return false; // a link took its place since it was followed
            if (const QString why = reasonFor(info.dwFileAttributes); !why.isEmpty())
                fail(named, kWriteAction, why);
            // Windows refuses it to every account already; a system that keeps the attribute
            // as the file's mode (Wine) may not refuse it to an administrator.
            if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                fail(named, kWriteAction, FileError::kDenied);
            if (::GetFileType(file.get()) != FILE_TYPE_DISK)
                fail(named, kWriteAction, FileError::kNotRegular);
            old = FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
            oldAttributes = info.dwFileAttributes & kKeptAttributes;
        }
    }

    // The name is new each time; one that is taken (another save at the same moment) is tried
    // again with another. Written through to the disk as it goes.
    std::wstring temporary;
    UniqueHandle file;
    DWORD error = 0;
    for (int attempt = 0; !file && attempt < 100; ++attempt) {
        temporary = FolderHandle::pathOf(at.folder, temporaryName(at.name));
        file.reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        error = ::GetLastError();
        if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!file) {
        // A folder the player may not add to, holding a file they may write.
        if (old) {
            writeInPlace(named, path, bytes);
            return true;
        }
        fail(named, kCreateAction, reason(error));
    }
    const auto removeTemporary = [&] { ::DeleteFileW(temporary.c_str()); };
    if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get()) || !file.reset()) {
        error = ::GetLastError();
        file.reset();
        removeTemporary();
        failWriting(named, error);
    }

    if (!old) {
        // Only under a free name: a file that came meanwhile is another program's.
        if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        error = ::GetLastError();
        removeTemporary();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return false;
        fail(named, kWriteAction, reason(error));
    }
    // The old file's attributes, given by ReplaceFileW on Windows, but not by every system that
    // offers it (Wine 8 does not).
    if (oldAttributes)
        ::SetFileAttributesW(temporary.c_str(), oldAttributes);
    // Over the old file only while it is still the one judged. The replaced file's attributes,
    // ACL and creation time go to the new one.
    {
        const UniqueHandle now = lookAtName(path);
        if (!now || idOf(now.get()) != old) {
            removeTemporary();
            return false;
        }
    }
    if (!::ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr)) {
        error = ::GetLastError();
        removeTemporary();
        if (error == ERROR_FILE_NOT_FOUND)
            return false;
        // The file may be written but not removed (a folder that keeps its files): in place.
        if (error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED) {
            writeInPlace(named, path, bytes);
            return true;
        }
        fail(named, kWriteAction, reason(error));
    }
    flushFolder(at.folder);
    return true;
}

} // namespace SafeSave
