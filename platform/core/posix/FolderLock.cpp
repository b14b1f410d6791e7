#include "platform/core/FolderLock.h"

#include "platform/core/FileError.h"
#include "platform/core/posix/FileStatus.h"
#include "platform/core/posix/FolderDescriptor.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Other copies taking the lock at the same moment: tried again, as often as this.
constexpr int kAttempts = 20;
// A lock file made without locks holds no holder yet only while the copy that made it writes
// one: for this long after it was made. Older, it was left by a copy killed in between.
constexpr time_t kWritingSeconds = 5;
// How long a copy waits for its turn to remove a lock left by a copy that is gone.
constexpr int kTurnTries = 200;
constexpr long kTurnNapNanoseconds = 5'000'000;

const QString kCreate = QStringLiteral("作成できません");
const QString kOpen = QStringLiteral("開けません");
const QString kRemove = QStringLiteral("削除できません");

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the process `pid` started, in the system's clock ticks since the boot: this tells a
// process from a later one given the same number. Empty when it is not known.
QByteArray startOf(qint64 pid) {
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program's name, in brackets, may hold spaces: fields are counted after its end.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    constexpr qsizetype kStartField = 22 - 3; // the 22nd field; the 3rd is the first here
    return fields.size() > kStartField ? fields[kStartField] : QByteArray();
}

QByteArray computerName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return QByteArray(name).replace(' ', '_').replace('\n', '_');
}

// Who holds a lock made without the system's locks: the computer, the boot it runs in, the
// process and when it started. Written into every lock file, for a person looking too.
struct Holder {
    QByteArray computer;
    QByteArray boot;
    qint64 pid = 0;
    QByteArray start;

    static const Holder& self() {
        static const Holder me{computerName(),
                               readAll(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed(),
                               qint64(::getpid()), startOf(::getpid())};
        return me;
    }

    QByteArray text() const {
        return "pid " + QByteArray::number(pid) + "\ncomputer " + computer + "\nboot " + boot +
               "\nstart " + start + '\n';
    }

    // What a lock file holds; a holder with no process when it names none.
    static Holder read(const QByteArray& text) {
        Holder holder;
        for (const QByteArray& line : text.split('\n')) {
            const qsizetype space = line.indexOf(' ');
            const QByteArray key = line.left(space);
            const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
            if (key == "pid")
                holder.pid = value.toLongLong();
            else if (key == "computer")
                holder.computer = value;
            else if (key == "boot")
                holder.boot = value;
            else if (key == "start")
                holder.start = value;
        }
        if (holder.computer.isEmpty())
            holder.pid = 0;
        return holder;
    }

    // Whether the holder, a process of this computer, still runs: not when the computer has
    // booted since, nor when its number is free or taken by a process started at another time.
    bool running() const {
        const Holder& me = self();
        if (!boot.isEmpty() && !me.boot.isEmpty() && boot != me.boot)
            return false;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            return false;
        const QByteArray now = startOf(pid);
        return start.isEmpty() || now.isEmpty() || start == now;
    }
};

// Copies on this computer removing a lock left by a copy that is gone take turns, so that two
// never both remove it and one of them the fresh lock the other made in its place. The turn is a
// name in the system's abstract socket names, which goes with the process holding it.
class RemovalTurn {
public:
    explicit RemovalTurn(const QByteArray& lockIdentity) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return; // no sockets at all: nothing to take turns with
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = "gerapon-lock/" + lockIdentity.left(sizeof address.sun_path - 14);
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
        for (int tries = 0; tries < kTurnTries; ++tries) {
            if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
                errno != EADDRINUSE)
                return;
            const timespec nap{0, kTurnNapNanoseconds};
            ::nanosleep(&nap, nullptr);
        }
        m_waitedInVain = true;
    }
    ~RemovalTurn() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RemovalTurn(const RemovalTurn&) = delete;
    RemovalTurn& operator=(const RemovalTurn&) = delete;
    bool taken() const { return !m_waitedInVain; }

private:
    int m_fd = -1;
    bool m_waitedInVain = false;
};

// Whether the lock file open as `fd`, on a file system that refuses locks, is held by a copy that
// still runs, or is being written by one starting right now; `otherComputer` is set to the
// computer that made it when that is another one.
bool heldByAnother(int fd, QString& otherComputer) {
    char text[1024];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    const Holder holder = Holder::read(QByteArray(text, got > 0 ? qsizetype(got) : 0));
    if (holder.pid <= 0) {
        // Named by no one: a copy is writing it right now, or was killed before it could.
        struct stat st;
        return ::fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtime < kWritingSeconds;
    }
    if (holder.computer != Holder::self().computer) {
        otherComputer = QString::fromUtf8(holder.computer);
        return true;
    }
    return holder.running();
}

// Removes the lock file open as `fd` from under its name in `file`'s folder, if it still stands
// there: 0, or the system's error number for why it could not.
int removeGone(const FileAt& file, int fd) {
    const RemovalTurn turn(file.folder.identity() + '/' + file.name);
    if (!turn.taken())
        return EBUSY;
    const int folder = FolderDescriptor::of(file.folder);
    struct stat gone, named;
    if (::fstat(fd, &gone) != 0 ||
        ::fstatat(folder, file.name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(gone, named))
        return 0; // already removed, and maybe replaced
    if (::unlinkat(folder, file.name.constData(), 0) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

} // namespace

// The open lock file: its descriptor holds the lock, or, on a file system without locks, having
// made the file does.
struct FolderLock::Held {
    int fd;
};

FolderLock::FolderLock(FileAt file) : m_file(std::move(file)) {}

FolderLock::~FolderLock() {
    if (!m_held)
        return;
    const int fd = m_held->fd;
    const int folder = FolderDescriptor::of(m_file.folder);
    // Removed while still held, and only when the name is still this lock's: a copy that opened
    // the file meanwhile finds it gone from its name and tries again.
    struct stat mine, named;
    if (::fstat(fd, &mine) == 0 &&
        ::fstatat(folder, m_file.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(mine, named))
        ::unlinkat(folder, m_file.name.constData(), 0);
    ::close(fd);
}

FolderLock::State FolderLock::take() {
    const int folder = FolderDescriptor::of(m_file.folder);
    const char* name = m_file.name.constData();
    const auto unguarded = [this](const QString& action, const QString& reason) {
        m_problem = FileError::message(m_file.shownPath(), action, reason);
        return State::Unguarded;
    };
    if (folder < 0)
        return unguarded(kCreate,
                         RegularFile::reasonForError(FolderDescriptor::error(m_file.folder)));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool made = fd >= 0;
        if (!made) {
            if (errno != EEXIST)
                return unguarded(kCreate, RegularFile::reasonForError(errno));
            struct stat st;
            if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            if (S_ISLNK(st.st_mode)) {
                // No copy locks a link. One to nothing, or to a file, is replaced by a lock of
                // this copy's own; nothing is written through it.
                if (::fstatat(folder, name, &st, 0) == 0 && !S_ISREG(st.st_mode))
                    return unguarded(kOpen, RegularFile::reasonFor(st));
                if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT)
                    return unguarded(kRemove, RegularFile::reasonForError(errno));
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                // A FIFO would hold a start that opened it up for ever.
                return unguarded(kOpen, RegularFile::reasonFor(st));
            }
            // Only to lock it: it is never written.
            fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP)
                    continue;
                return unguarded(kOpen, RegularFile::reasonForError(errno));
            }
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                ::close(fd);
                return State::HeldElsewhere;
            }
            // The file system has no locks: having made the file is the lock. A file found
            // there is another copy's, unless that copy is gone.
            if (!made) {
                const bool held = heldByAnother(fd, m_otherComputer);
                const int stuck = held ? 0 : removeGone(m_file, fd);
                ::close(fd);
                if (held)
                    return State::HeldElsewhere;
                if (stuck != 0)
                    return unguarded(kRemove, RegularFile::reasonForError(stuck));
                continue;
            }
            const QByteArray holder = Holder::self().text();
            if (::write(fd, holder.constData(), size_t(holder.size())) != holder.size()) {
                // Without its holder the lock would pass for one left by a killed copy.
                const int error = errno;
                ::unlinkat(folder, name, 0);
                ::close(fd);
                return unguarded(kCreate, RegularFile::reasonForError(error));
            }
            m_held = std::make_unique<Held>(Held{fd});
            return State::Held;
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
        // Who holds it, for a person looking; with the system's locks the game never reads it.
        const QByteArray holder = Holder::self().text();
        if (::write(fd, holder.constData(), size_t(holder.size())) < 0) {
            // an empty lock holds as well
        }
        m_held = std::make_unique<Held>(Held{fd});
        return State::Held;
    }
    // Taken and given up over and over: other copies are starting right now.
    return State::HeldElsewhere;
}
