#include "platform/core/OpenFolder.h"

#include "platform/core/windows/FolderHandle.h"

#include <QFile>
#include <QList>
#include <aclapi.h>
#include <algorithm>

struct OpenFolder::Handle {
    UniqueHandle handle;
    DWORD error = 0;
    QByteArray path;
    // Its final path as the system names it ("\\?\C:\Games\gerapon"), no backslash at the end
    // (a drive's root is "\\?\C:").
    std::wstring system;

    // Opens the folder at `where`, shown as `shown`.
    Handle(const std::wstring& where, const QByteArray& shown) : path(shown) {
        const std::wstring full = FolderHandle::systemPath(where);
        if (full.empty()) {
            error = ERROR_INVALID_NAME;
            return;
        }
        // No FILE_SHARE_DELETE: while the game holds the folder, nobody renames, moves or
        // removes it (as for any program's current folder).
        constexpr DWORD kHeld = FILE_SHARE_READ | FILE_SHARE_WRITE;
        constexpr DWORD kList = FILE_LIST_DIRECTORY | FILE_TRAVERSE | READ_CONTROL | SYNCHRONIZE;
        handle.reset(openFolder(full, kList, kHeld));
        // Searchable but not listable, or its ACL not ours to read: every file in it can still
        // be named.
        if (!handle && ::GetLastError() == ERROR_ACCESS_DENIED)
            handle.reset(openFolder(full, FILE_TRAVERSE | SYNCHRONIZE, kHeld));
        // Another program holds it open for removal: used, though not held against it.
        if (!handle && ::GetLastError() == ERROR_SHARING_VIOLATION)
            handle.reset(openFolder(full, FILE_TRAVERSE | SYNCHRONIZE, kHeld | FILE_SHARE_DELETE));
        if (!handle) {
            error = ::GetLastError();
            return;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(handle.get(), &info) ||
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            handle.reset();
            error = ERROR_DIRECTORY;
            return;
        }
        system = finalPath(handle.get(), full);
    }
    // Not opened, for `reason`.
    Handle(DWORD reason, const QByteArray& shown) : error(reason), path(shown) {}

    static HANDLE openFolder(const std::wstring& path, DWORD access, DWORD share) {
        return ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }

    // The path the system gives the open folder, links and junctions resolved: files are named
    // from there, so a junction changed later moves nothing.
    static std::wstring finalPath(HANDLE folder, const std::wstring& opened) {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n = ::GetFinalPathNameByHandleW(folder, path.data(), DWORD(path.size()),
                                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0) {
                path = opened; // a volume without a drive letter: as it was opened
                break;
            }
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(n);
        }
        while (path.size() > 1 && path.back() == L'\\')
            path.pop_back();
        return path;
    }
};

namespace {

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool isAbsolute(const QByteArray& path) {
    return path.startsWith('/') || path.startsWith('\\') ||
           (path.size() >= 2 && path.at(1) == ':' && QChar::isLetter(path.at(0)));
}

// `relative` below the folder `system` (a final path), '.' and '..' resolved by name, as Windows
// resolves them; never above the drive or share it starts from.
std::wstring below(const std::wstring& system, const QByteArray& relative) {
    std::wstring path = system;
    // Where the drive ("\\?\C:") or the share ("\\?\UNC\server\share") ends.
    std::size_t root = path.find(L'\\', 4);
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        root = path.find(L'\\', path.find(L'\\', 8) + 1);
    if (root == std::wstring::npos)
        root = path.size();
    // Split as text: in the ANSI code page of Japanese Windows, 0x5C may be a character's second
    // byte.
    QString parts = QFile::decodeName(relative);
    parts.replace(u'\\', u'/');
    for (const QString& name : parts.split(u'/', Qt::SkipEmptyParts)) {
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            const std::size_t slash = path.rfind(L'\\');
            if (slash != std::wstring::npos && slash >= root)
                path.resize(slash);
            continue;
        }
        path += L'\\';
        path += name.toStdWString();
    }
    return path;
}

// Makes the folder `path` and those above it that are missing.
void makePath(const std::wstring& path) {
    if (::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() != ERROR_PATH_NOT_FOUND)
        return;
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash < 7) // "\\?\C:\": the drive is there or not
        return;
    makePath(path.substr(0, slash));
    ::CreateDirectoryW(path.c_str(), nullptr);
}

// The process's own token, for an access check of the user the game runs as.
UniqueHandle userToken() {
    HANDLE process = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process))
        return UniqueHandle();
    UniqueHandle owned(process);
    HANDLE impersonation = nullptr;
    if (!::DuplicateToken(process, SecurityImpersonation, &impersonation))
        return UniqueHandle();
    return UniqueHandle(impersonation);
}

} // namespace

OpenFolder OpenFolder::current() {
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring path(n, L'\0');
    path.resize(::GetCurrentDirectoryW(n, path.data()));
    OpenFolder folder;
    std::wstring shown = path;
    std::replace(shown.begin(), shown.end(), L'\\', L'/');
    folder.m_handle = std::make_shared<const Handle>(path, FolderHandle::bytes(shown));
    return folder;
}

OpenFolder OpenFolder::open(const QByteArray& path) {
    OpenFolder folder;
    const QByteArray where = path.isEmpty() ? QByteArray(".") : path;
    folder.m_handle = std::make_shared<const Handle>(FolderHandle::wide(where), where);
    return folder;
}

OpenFolder OpenFolder::open(const OpenFolder& base, const QByteArray& path) {
    OpenFolder folder;
    const QByteArray where = path.isEmpty() ? QByteArray(".") : path;
    const QByteArray shown = joined(base.path(), where);
    if (isAbsolute(where))
        folder.m_handle = std::make_shared<const Handle>(FolderHandle::wide(where), shown);
    else if (FolderHandle::of(base) == INVALID_HANDLE_VALUE) // what is not there has no inside
        folder.m_handle = std::make_shared<const Handle>(FolderHandle::error(base), shown);
    else
        folder.m_handle =
            std::make_shared<const Handle>(below(base.handle()->system, where), shown);
    return folder;
}

OpenFolder OpenFolder::made(const QByteArray& path) {
    if (const std::wstring full = FolderHandle::systemPath(FolderHandle::wide(path)); !full.empty())
        makePath(full);
    return open(path);
}

bool OpenFolder::isWritable() const {
    const HANDLE folder = FolderHandle::of(*this);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    // A write-protected disk: no ACL says so.
    DWORD flags = 0;
    if (::GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME))
        return false;
    // The folder's ACL asked, for this user, whether a file may be made in it: a player's
    // Program Files folder says no. (The read-only attribute of a folder forbids nothing.)
    PSECURITY_DESCRIPTOR security = nullptr;
    if (::GetSecurityInfo(folder, SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                              DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, nullptr, nullptr, &security) != ERROR_SUCCESS)
        return false;
    const UniqueHandle token = userToken();
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE;
    ::MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges;
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const bool asked = token && ::AccessCheck(security, token.get(), wanted, &mapping, &privileges,
                                              &privilegesSize, &granted, &allowed);
    ::LocalFree(security);
    return asked && allowed;
}

QByteArray OpenFolder::path() const {
    return m_handle ? m_handle->path : QByteArray();
}

QByteArray OpenFolder::identity() const {
    BY_HANDLE_FILE_INFORMATION info;
    if (!m_handle || !m_handle->handle ||
        !::GetFileInformationByHandle(m_handle->handle.get(), &info))
        return {};
    // The volume and the folder's number on it, as a lock's name in the state folder.
    return QByteArray::number(quint64(info.dwVolumeSerialNumber), 16) + '-' +
           QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

FileAt FileAt::path(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (slash < 0)
        return {OpenFolder::current(), QFile::encodeName(path)};
    // "C:/Best.dat": the root of C:, not the current folder there.
    const bool driveRoot = slash == 2 && path.at(1) == u':';
    const QString folder = slash == 0 || driveRoot ? path.left(slash + 1) : path.left(slash);
    return {OpenFolder::open(QFile::encodeName(folder)), QFile::encodeName(path.mid(slash + 1))};
}

QString FileAt::shownPath() const {
    return QFile::decodeName(joined(folder.path(), name));
}

namespace {

// Opens what is at `file` for its attributes only, links followed: no other program's sharing
// stands in the way of that. Sets GetLastError when nothing is there.
UniqueHandle lookAt(const FileAt& file) {
    const std::wstring path = FolderHandle::pathOf(file);
    if (path.empty()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return UniqueHandle();
    }
    return UniqueHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

} // namespace

bool FileAt::exists() const {
    return bool(lookAt(*this));
}

bool FileAt::isMissing() const {
    if (lookAt(*this))
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

namespace FolderHandle {

HANDLE of(const OpenFolder& folder) {
    return folder.handle() && folder.handle()->handle ? folder.handle()->handle.get()
                                                      : INVALID_HANDLE_VALUE;
}

DWORD error(const OpenFolder& folder) {
    return folder.handle() ? folder.handle()->error : DWORD(ERROR_PATH_NOT_FOUND);
}

std::wstring pathOf(const OpenFolder& folder) {
    if (of(folder) == INVALID_HANDLE_VALUE)
        return {};
    // A drive's root is "C:\": "\\?\C:" would be the drive itself.
    const std::wstring& system = folder.handle()->system;
    return system.back() == L':' ? system + L'\\' : system;
}

std::wstring pathOf(const OpenFolder& folder, const QByteArray& name) {
    if (of(folder) == INVALID_HANDLE_VALUE)
        return {};
    return folder.handle()->system + L'\\' + wide(name);
}

std::wstring wide(const QByteArray& bytes) {
    return QFile::decodeName(bytes).toStdWString();
}

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

QByteArray bytes(const std::wstring& name) {
    return QFile::encodeName(QString::fromStdWString(name));
}

QByteArray keptPath(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.rfind(L"\\\\?\\", 0) == 0)
        path = path.substr(4);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return bytes(path);
}

std::wstring systemPath(const std::wstring& path) {
    std::wstring given = path;
    for (wchar_t& c : given)
        if (c == L'/')
            c = L'\\';
    // A drive alone ("C:", left of "C:/gerapon.exe") is its root here, not the folder that was
    // last current on it.
    if (given.size() == 2 && given[1] == L':')
        given += L'\\';
    if (given.rfind(L"\\\\?\\", 0) == 0)
        return given;
    const DWORD n = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring full(n, L'\0');
    const DWORD got = ::GetFullPathNameW(given.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n)
        return {};
    full.resize(got);
    if (full.rfind(L"\\\\.\\", 0) == 0) // a device
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace FolderHandle
