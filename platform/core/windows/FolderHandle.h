// The system's handle behind an OpenFolder, and the names the system gives the files in it, for
// the Windows implementations in this folder only: shared code names a folder by its OpenFolder
// alone.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <windows.h>

namespace FolderHandle {

// The folder's handle, or INVALID_HANDLE_VALUE when it could not be opened. While it is held,
// the folder cannot be renamed, moved or removed (the handle does not share deletion), so its
// path names it as surely as the handle does.
HANDLE of(const OpenFolder& folder);

// Why it could not be opened (a system error code), or 0.
DWORD error(const OpenFolder& folder);

// The folder's final path, links resolved ("\\?\C:\Games\gerapon"); empty when it was not
// opened.
std::wstring pathOf(const OpenFolder& folder);

// The file `name` in `folder` as the system names it: the folder's final path, links resolved,
// in the form that takes no reserved names (CON, NUL) and no length limit ("\\?\C:\...").
// Empty when the folder was not opened.
std::wstring pathOf(const OpenFolder& folder, const QByteArray& name);
inline std::wstring pathOf(const FileAt& file) {
    return pathOf(file.folder, file.name);
}

// Names as bytes, as the rest of the game keeps them (QFile::encodeName: the ANSI code page), and
// as the system's own UTF-16.
std::wstring wide(const QByteArray& bytes);
std::wstring wide(const QString& text);
QByteArray bytes(const std::wstring& name);

// A path the system gave ("\\?\C:\x", "\\?\UNC\server\share\x") as the game keeps paths and a
// player would write it: '/' between folders, no "\\?\".
QByteArray keptPath(std::wstring path);

// `path` (any Windows path, '/' or '\' between folders, relative to the current folder or not)
// as the system will name it: whole, '.' and '..' resolved as Windows resolves them, without
// the length limit. Empty when it cannot be.
std::wstring systemPath(const std::wstring& path);

} // namespace FolderHandle

// A handle closed when it goes.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE && m_handle; }
    HANDLE release() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    // Closes it; false (GetLastError set) when closing reported an error.
    bool reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        const HANDLE old = m_handle;
        m_handle = handle;
        return old == INVALID_HANDLE_VALUE || !old || ::CloseHandle(old);
    }

private:
    HANDLE m_handle;
};
