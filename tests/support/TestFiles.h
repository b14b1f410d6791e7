// Files for tests: reading and writing whole files, Best.dat records, and a full disk.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace TestFiles {

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray read(const QString& name);
// Replaces the file with `bytes`; false when that failed.
[[nodiscard]] bool write(const QString& name, const QByteArray& bytes);
// A Best.dat record: `value` as 4 bytes, little-endian.
QByteArray record(qint32 value);

// Puts something other than a regular file under `name`, in place of whatever was there: "fifo",
// "folder", "device" (a link to /dev/zero) or "dangling link". False when that failed.
[[nodiscard]] bool makeSpecial(const QString& name, const QString& kind);
// Whether this system has `kind` (one of makeSpecial's, "file", "link": a link to a file, or
// "read-only folder": one its mode keeps files from being made in) for a test to make: Windows
// has files and folders, but no FIFOs or device nodes under a file's name, links only for an
// administrator or a developer, and no folder mode.
bool systemHas(const QString& kind);

// `text` in the Japanese Windows code page, and back: Qt for Windows has no converter for it.
QByteArray inShiftJis(const QString& text);
QString fromShiftJis(const QByteArray& bytes);
// What stands under `name`, links not followed: "file", "fifo", "folder", "link to TARGET",
// "other" or "missing".
QString kindOf(const QString& name);

#ifdef Q_OS_WIN
// The Windows system's own, in windows/TestFiles.cpp.

// Which file stands under `name`: its volume and its number there; empty when none does.
QString fileId(const QString& name);
// The file's attributes (FILE_ATTRIBUTE_*), or set to `attributes` (0: none); false when that
// failed.
constexpr quint32 kReadOnly = 0x1; // FILE_ATTRIBUTE_READONLY
constexpr quint32 kHidden = 0x2;   // FILE_ATTRIBUTE_HIDDEN
quint32 attributes(const QString& name);
[[nodiscard]] bool setAttributes(const QString& name, quint32 attributes);
#endif

#ifdef Q_OS_UNIX
// The POSIX system's own, in posix/TestFiles.cpp.

// The access ACL of `name` as the system stores it, or its default ACL (a folder's, which the
// files made in it take); empty when it has none.
QByteArray acl(const QString& name, bool asDefault = false);
// Gives `user` the permissions `perms` (read 4, write 2, execute 1) on `name` by an ACL entry,
// beside what its mode gives; as the folder's default ACL when `asDefault`. False when that
// failed.
[[nodiscard]] bool grant(const QString& name, uid_t user, int perms, bool asDefault = false);

#endif

} // namespace TestFiles

#ifdef Q_OS_UNIX
// While it lives, writes beyond `bytes` fail in this process, as on a full disk; the signal that
// would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};
#endif
