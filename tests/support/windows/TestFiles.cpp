// Windows has folders, but no FIFOs or device nodes under a file's name, and only an
// administrator (or a developer) may make links.
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <windows.h>

namespace TestFiles {

bool systemHas(const QString& kind) {
    return kind == "file" || kind == "folder";
}

QByteArray inShiftJis(const QString& text) {
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    // Asked with no buffer, the call returns only the byte count: "あ" is one UTF-16 unit and gives
    // 2. The length is passed explicitly, so no terminating null is counted or written.
    const int n =
        ::WideCharToMultiByte(932, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(n, Qt::Uninitialized);
    ::WideCharToMultiByte(932, 0, wide, int(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

QString fromShiftJis(const QByteArray& bytes) {
    const int n = ::MultiByteToWideChar(932, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString text(n, Qt::Uninitialized);
    ::MultiByteToWideChar(932, 0, bytes.constData(), int(bytes.size()),
                          reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

// Whatever file or empty folder holds the name goes first, even for a kind that then yields false;
// a folder with contents stays, and mkdir fails on it.
bool makeSpecial(const QString& name, const QString& kind) {
    QFile::remove(name);
    QDir().rmdir(name);
    return kind == "folder" && QDir().mkdir(name);
}

QString kindOf(const QString& name) {
    const QFileInfo info(name);
    // Asked before exists(), which follows links and would call a dangling one missing.
    if (info.isSymLink())
        return "link to " + info.symLinkTarget();
    if (!info.exists())
        return "missing";
    if (info.isDir())
        return "folder";
    return info.isFile() ? "file" : "other";
}

namespace {

// The pointer borrows the string's own buffer, so it must not outlive or survive a change to
// `name`.
const wchar_t* wide(const QString& name) {
    return reinterpret_cast<const wchar_t*>(name.utf16());
}

} // namespace

QString fileId(const QString& name) {
    // Backup semantics let the call open folders too; asking for attributes alone, with all
    // sharing allowed, keeps other open handles from blocking it.
    const HANDLE file = ::CreateFileW(wide(name), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    // Two hard links to one file give the same id; a failure gives an empty string.
    return known ? QStringLiteral("%1:%2:%3")
                       .arg(info.dwVolumeSerialNumber)
                       .arg(info.nFileIndexHigh)
                       .arg(info.nFileIndexLow)
                 : QString();
}

quint32 attributes(const QString& name) {
    const DWORD found = ::GetFileAttributesW(wide(name));
    return found == INVALID_FILE_ATTRIBUTES ? 0 : found;
}

bool setAttributes(const QString& name, quint32 attributes) {
    // FILE_ATTRIBUTE_NORMAL stands for "none set", so 0 clears the read-only flag and the rest.
    return ::SetFileAttributesW(wide(name), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
}

} // namespace TestFiles
