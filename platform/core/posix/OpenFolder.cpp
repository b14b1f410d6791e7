/*
 * Opens folders as descriptors, so that files in them are later looked up by name inside the
 * folder itself and not through its path again. Each factory builds one constant Handle, holding
 * either a descriptor or the error number of the failed open. A failed open is not reported at
 * once: it shows later, when FolderDescriptor::of gives -1 and FolderDescriptor::error the reason.
 */
#include "platform/core/OpenFolder.h"

#include "platform/core/posix/FolderDescriptor.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct OpenFolder::Handle {
    int fd = -1;
    int error = 0;
    QByteArray path;

    // Opens `where` from `base` (a descriptor, or AT_FDCWD), shown as `shown`.
    Handle(int base, const QByteArray& where, QByteArray shown) : path(std::move(shown)) {
        fd = ::openat(base, where.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Searchable but not readable: no listing, but every file in it can still be named.
        if (fd < 0 && errno == EACCES)
            fd = ::openat(base, where.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // The error kept is that of the last attempt, so a failed O_PATH retry replaces the first
        // EACCES.
        if (fd < 0)
            error = errno;
    }
    // Not opened, for `reason`.
    Handle(int reason, QByteArray shown) : error(reason), path(std::move(shown)) {}
    ~Handle() {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice, the second time perhaps one since reused for
    // another file.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

namespace {

// "/" and "a" give "/a", "/x" and "a" give "/x/a"; an absolute name drops the folder.
QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    if (name.startsWith('/') || folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Makes the folder `path` and those above it that are missing.
void makePath(const QByteArray& path) {
    // Only ENOENT, a missing parent, leads upwards. For "a/b/c" with just "a" there, the first
    // mkdir fails, the recursion makes "a/b", and the last mkdir makes "c". Failures go unreported
    // here: the open that follows in made() meets them.
    if (::mkdir(path.constData(), 0700) == 0 || errno != ENOENT)
        return;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return;
    makePath(path.left(slash));
    ::mkdir(path.constData(), 0700);
}

} // namespace

OpenFolder OpenFolder::current() {
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    if (::getcwd(path.data(), size_t(path.size())) != nullptr)
        path.truncate(qsizetype(qstrlen(path.constData())));
    else
        path = ".";
    OpenFolder folder;
    // Opened as ".", so the folder is reached even when getcwd fails; the path is only what is
    // shown.
    folder.m_handle = std::make_shared<const Handle>(AT_FDCWD, QByteArray("."), path);
    return folder;
}

OpenFolder OpenFolder::open(const QByteArray& path) {
    OpenFolder folder;
    const QByteArray where = path.isEmpty() ? QByteArray(".") : path;
    folder.m_handle = std::make_shared<const Handle>(AT_FDCWD, where, where);
    return folder;
}

OpenFolder OpenFolder::open(const OpenFolder& base, const QByteArray& path) {
    OpenFolder folder;
    const QByteArray where = path.isEmpty() ? QByteArray(".") : path;
    const QByteArray shown = joined(base.path(), where);
    // An absolute path does not need the base, so it is opened even when the base could not be.
    if (where.startsWith('/'))
        folder.m_handle = std::make_shared<const Handle>(AT_FDCWD, where, shown);
    else if (FolderDescriptor::of(base) < 0) // what is not there has no inside
        folder.m_handle = std::make_shared<const Handle>(FolderDescriptor::error(base), shown);
    else
        folder.m_handle = std::make_shared<const Handle>(FolderDescriptor::of(base), where, shown);
    return folder;
}

OpenFolder OpenFolder::made(const QByteArray& path) {
    makePath(path);
    return open(path);
}

bool OpenFolder::isWritable() const {
    // Judged by the real user id, not the effective one. A folder that was not opened gives -1,
    // which makes the call fail and the answer false.
    return ::faccessat(FolderDescriptor::of(*this), ".", W_OK, 0) == 0;
}

QByteArray OpenFolder::path() const {
    return m_handle ? m_handle->path : QByteArray();
}

FileAt FileAt::path(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    // "Best.dat" is taken from the current folder, "/Best.dat" from "/", and "a/Best.dat" from
    // "a".
    if (slash < 0)
        return {OpenFolder::current(), bytes};
    return {OpenFolder::open(slash == 0 ? QByteArray("/") : bytes.left(slash)),
            bytes.mid(slash + 1)};
}

QString FileAt::shownPath() const {
    return QFile::decodeName(joined(folder.path(), name));
}

bool FileAt::exists() const {
    struct stat st;
    return ::fstatat(FolderDescriptor::of(folder), name.constData(), &st, 0) == 0;
}

bool FileAt::isMissing() const {
    struct stat st;
    // Not the opposite of exists(): a file that cannot be looked at, for EACCES say, is neither
    // existing nor missing. A link to nothing counts as missing, since links are followed.
    return ::fstatat(FolderDescriptor::of(folder), name.constData(), &st, 0) != 0 &&
           errno == ENOENT;
}

int FolderDescriptor::of(const OpenFolder& folder) {
    return folder.handle() ? folder.handle()->fd : -1;
}

int FolderDescriptor::error(const OpenFolder& folder) {
    return folder.handle() ? folder.handle()->error : ENOENT;
}
