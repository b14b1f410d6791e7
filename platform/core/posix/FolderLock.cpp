#include "platform/core/FolderLock.h"

#include "platform/core/RegularFile.h"
#include "platform/core/posix/FileStatus.h"
#include "platform/core/posix/FolderDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Other copies taking the lock at the same moment: tried again, as often as this.
constexpr int kAttempts = 20;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// The open lock file: its descriptor holds the lock.
struct FolderLock::Held {
    int fd;
};

FolderLock::FolderLock(FileAt file) : m_file(std::move(file)) {}

FolderLock::~FolderLock() {
    if (!m_held)
        return;
    const int fd = m_held->fd;
    // Removed while still held, and only when the name is still this lock's: a copy that opened
    // the file meanwhile finds it gone from its name and tries again.
    struct stat mine, named;
    if (::fstat(fd, &mine) == 0 &&
        ::fstatat(FolderDescriptor::of(m_file.folder), m_file.name.constData(), &named,
                  AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(mine, named))
        ::unlinkat(FolderDescriptor::of(m_file.folder), m_file.name.constData(), 0);
    ::close(fd);
}

FolderLock::State FolderLock::take() {
    const int folder = FolderDescriptor::of(m_file.folder);
    const char* name = m_file.name.constData();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool made = fd >= 0;
        if (!made) {
            if (errno != EEXIST)
                return State::Unguarded;
            struct stat st;
            if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            if (S_ISLNK(st.st_mode)) {
                // No copy locks a link. One to nothing, or to a file, is replaced by a lock of
                // this copy's own; nothing is written through it.
                if (::fstatat(folder, name, &st, 0) == 0 && !S_ISREG(st.st_mode)) {
                    m_problem = RegularFile::reasonFor(st);
                    return State::Unguarded;
                }
                if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT)
                    return State::Unguarded;
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                // A FIFO would hold a start that opened it up for ever.
                m_problem = RegularFile::reasonFor(st);
                return State::Unguarded;
            }
            // Only to lock it: it is never written.
            fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP)
                    continue;
                return State::Unguarded;
            }
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // A file system without locks: the file made for nothing goes. A file made and
            // locked at once by another copy is that copy's.
            if (made && error != EWOULDBLOCK)
                ::unlinkat(folder, name, 0);
            ::close(fd);
            return error == EWOULDBLOCK ? State::HeldElsewhere : State::Unguarded;
        }
        // Locked; but the lock counts only while the file is the one under the name.
        struct stat locked, named;
        if (::fstat(fd, &locked) != 0 ||
            ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(locked, named)) {
            ::close(fd);
            continue;
        }
        if (!made) {
            // No running copy holds it: it goes, and a fresh one of this copy's takes its place.
            // Where it cannot go (a read-only folder), holding it keeps other copies out as well.
            if (::unlinkat(folder, name, 0) == 0) {
                ::close(fd);
                continue;
            }
            m_held = std::make_unique<Held>(Held{fd});
            return State::Held;
        }
        // Who holds it, for a person looking; the game itself never reads it.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::write(fd, pid.constData(), size_t(pid.size())) < 0) {
            // an empty lock holds as well
        }
        m_held = std::make_unique<Held>(Held{fd});
        return State::Held;
    }
    // Taken and given up over and over: other copies are starting right now.
    return State::HeldElsewhere;
}
