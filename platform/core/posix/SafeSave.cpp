#include "platform/core/SafeSave.h"
#include "platform/core/SafeSaveSystem.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/posix/FileStatus.h"
#include "platform/core/posix/FolderDescriptor.h"

#include <QList>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace SafeSave {
namespace {

using RegularFile::reasonFor;
using RegularFile::reasonForError;

constexpr int kMaxLinks = 40; // as many as the system itself follows
constexpr char kAclName[] = "system.posix_acl_access";

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void adopt(int fd) {
        reset();
        m_fd = fd;
    }
    // Closes it; false (errno set) when closing reported an error.
    bool reset() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The link described by `link`, in `folder`, may be followed by a save: the running user made
// it, in a folder of their own. This is the system's own rule for links in shared folders,
// applied to every folder: the game may run as an admin in a player's folder.
QString linkProblem(const OpenFolder& folder, const struct stat& link) {
    const uid_t me = ::geteuid();
    if (link.st_uid != me)
        return FileError::kOthersLink;
    struct stat st;
    if (::fstat(FolderDescriptor::of(folder), &st) != 0)
        return reasonForError(errno);
    if (st.st_uid != me)
        return FileError::kLinkInOthersFolder;
    return {};
}

// What the link `name` in `folder` holds; empty (errno set) when it cannot be read.
QByteArray linkText(int folder, const QByteArray& name) {
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), size_t(text.size()));
        if (n < 0)
            return {};
        if (n < text.size()) {
            text.truncate(n);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A save killed before its rename leaves its temporary file beside the target; only files named
// as the game names them go, never anything else of the player's. A folder that may not be
// listed keeps them.
void removeLeftovers(const FileAt& file) {
    const int fd =
        ::openat(FolderDescriptor::of(file.folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        struct stat st;
        if (isTemporaryName(name, file.name) &&
            ::fstatat(FolderDescriptor::of(file.folder), name.constData(), &st,
                      AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            leftovers.append(name);
    }
    ::closedir(listing);
    for (const QByteArray& name : leftovers)
        ::unlinkat(FolderDescriptor::of(file.folder), name.constData(), 0);
}

bool writeAll(int fd, const QByteArray& bytes, off_t at) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::pwrite(fd, p, size_t(left), at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        at += done;
        left -= done;
    }
    return true;
}

// The ACL of the open file; none when it has none or the file system keeps none.
std::optional<QByteArray> aclOf(int fd) {
    const ssize_t size = ::fgetxattr(fd, kAclName, nullptr, 0);
    if (size < 0)
        return errno == ENODATA || errno == EOPNOTSUPP ? std::optional<QByteArray>(QByteArray())
                                                       : std::nullopt;
    QByteArray acl(size, Qt::Uninitialized);
    const ssize_t got = ::fgetxattr(fd, kAclName, acl.data(), size_t(acl.size()));
    if (got < 0)
        return std::nullopt;
    acl.truncate(got);
    return acl;
}

// Gives the new file `fd` the old file's owner, group, ACL and mode, in that order (a change of
// owner clears the set-id bits, which the mode then puts back). False when any of them cannot be
// given: the old file is then written in place, which keeps them all.
bool takeOver(int fd, int oldFd, const struct stat& old) {
    struct stat mine;
    if (::fstat(fd, &mine) != 0)
        return false;
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    const std::optional<QByteArray> acl = aclOf(oldFd);
    if (!acl)
        return false;
    // A new file takes the folder's default ACL, which the old one may not have had.
    if (acl->isEmpty()) {
        if (::fremovexattr(fd, kAclName) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
            return false;
    } else if (::fsetxattr(fd, kAclName, acl->constData(), size_t(acl->size()), 0) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The rename is only lasting once the folder itself is on disk. A folder that cannot be synced
// changes nothing for the player: the file is already in place.
void syncFolder(const OpenFolder& folder) {
    ::fsync(FolderDescriptor::of(folder));
}

void writeInPlace(const FileAt& named, int fd, const QByteArray& bytes) {
    // Written before it is cut to size: a write that fails on a full disk leaves the old bytes
    // past those it managed.
    if (!writeAll(fd, bytes, 0) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        fail(named, kWriteAction, FileError::writeFailed(qt_error_string(errno)));
}

// Puts `temporary` in place of `at`: over the old file when it is still the one judged, under a
// free name only when there was none. False when another file took the name meanwhile.
bool putInPlace(const FileAt& at, const QByteArray& temporary, const struct stat* old) {
    const int folder = FolderDescriptor::of(at.folder);
    if (old) {
        struct stat now;
        if (::fstatat(folder, at.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(now, *old)) {
            errno = EEXIST;
            return false;
        }
        return ::renameat(folder, temporary.constData(), folder, at.name.constData()) == 0;
    }
    if (::renameat2(folder, temporary.constData(), folder, at.name.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    // A file system that cannot promise it: the plain rename.
    if (errno == EINVAL || errno == ENOSYS)
        return ::renameat(folder, temporary.constData(), folder, at.name.constData()) == 0;
    return false;
}

} // namespace

Destination follow(const FileAt& file) {
    FileAt at = file;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (FolderDescriptor::of(at.folder) < 0)
            return {at, reasonForError(FolderDescriptor::error(at.folder))};
        struct stat st;
        if (::fstatat(FolderDescriptor::of(at.folder), at.name.constData(), &st,
                      AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return {at, {}}; // the save creates it
            return {at, reasonForError(errno)};
        }
        // The rename would put the file in place of a FIFO, a device node or a folder.
        if (!S_ISLNK(st.st_mode))
            return {at, reasonFor(st)};
        if (const QString why = linkProblem(at.folder, st); !why.isEmpty())
            return {at, why, true};
        const QByteArray target = linkText(FolderDescriptor::of(at.folder), at.name);
        if (target.isEmpty())
            return {at, reasonForError(errno)};
        // The folder part is opened as the system resolves it when the file is read, a ".."
        // after a linked folder included; the last part is the next name to look at.
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray last = target.mid(slash + 1);
        if (last.isEmpty() || last == "." || last == "..") {
            // A folder, or nothing at all.
            if (::fstatat(FolderDescriptor::of(at.folder), target.constData(), &st, 0) != 0)
                return {at, reasonForError(errno)};
            return {at, reasonFor(st).isEmpty() ? FileError::kNotRegular : reasonFor(st)};
        }
        if (slash >= 0)
            at.folder =
                OpenFolder::open(at.folder, slash == 0 ? QByteArray("/") : target.left(slash));
        at.name = last;
    }
    return {at, reasonForError(ELOOP)};
}

// One try at saving `bytes` to `at` (the target of `named`). False when another program swapped
// the file meanwhile and the save should be tried again.
bool saveAt(const FileAt& named, const FileAt& at, const QByteArray& bytes) {
    const int folder = FolderDescriptor::of(at.folder);
    removeLeftovers(at);

    // The old file, opened for writing: the file system's own word on whether this user may
    // change it. Nothing is written to it unless no temporary can take its place.
    Descriptor old(::openat(folder, at.name.constData(),
                            O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat oldStat {};
    if (!old) {
        if (errno == ELOOP)
            return false; // a link took its place since it was followed
        if (errno != ENOENT)
            fail(named, kWriteAction, reasonForError(errno));
    } else {
        if (::fstat(old.get(), &oldStat) != 0)
            fail(named, kWriteAction, reasonForError(errno));
        if (const QString why = reasonFor(oldStat); !why.isEmpty())
            fail(named, kWriteAction, why);
        if (RegularFile::writeProtectedFromAdmin(oldStat))
            fail(named, kWriteAction, FileError::kDenied);
    }

    QByteArray temporary;
    Descriptor fd;
    // The name is new each time; one that is taken (another save at the same moment) is tried
    // again with another.
    for (int attempt = 0; !fd && attempt < 100; ++attempt) {
        temporary = temporaryName(at.name);
        fd.adopt(::openat(folder, temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST)
            break;
    }
    if (!fd) {
        if (old) {
            writeInPlace(named, old.get(), bytes);
            return true;
        }
        fail(named, kCreateAction, reasonForError(errno));
    }
    const auto removeTemporary = [&] { ::unlinkat(folder, temporary.constData(), 0); };

    if (!writeAll(fd.get(), bytes, 0)) {
        const int error = errno;
        removeTemporary();
        fail(named, kWriteAction, FileError::writeFailed(qt_error_string(error)));
    }
    if (old && !takeOver(fd.get(), old.get(), oldStat)) {
        removeTemporary();
        writeInPlace(named, old.get(), bytes);
        return true;
    }
    if (::fsync(fd.get()) != 0 || !fd.reset()) {
        const int error = errno;
        removeTemporary();
        fail(named, kWriteAction, FileError::writeFailed(qt_error_string(error)));
    }
    if (!putInPlace(at, temporary, old ? &oldStat : nullptr)) {
        const int error = errno;
        removeTemporary();
        if (error == EEXIST)
            return false;
        fail(named, kWriteAction, reasonForError(error));
    }
    syncFolder(at.folder);
    return true;
}

} // namespace SafeSave
