#include "platform/core/SafeSave.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {
namespace {

const QString kWriteAction = QStringLiteral("書き込めません");
const QString& kNotOurLink = FileError::kOthersLink;
const QString& kLinkInOtherFolder = FileError::kLinkInOthersFolder;
constexpr int kMaxLinks = 40; // as many as the system itself follows
constexpr int kSuffixLength = 6;

[[noreturn]] void fail(const QString& fileName, const QString& action, const QString& reason) {
    throw Failure(FileError::message(fileName, action, reason));
}

QByteArray encoded(const QString& name) {
    return QFile::encodeName(name);
}

// The link at `path` may be followed by a save: the running user made it, in a folder of their
// own. This is the system's own rule for links in shared folders, applied to every folder: the
// game may run as an admin in a player's folder.
QString linkProblem(const QString& path, const struct stat& link) {
    const uid_t me = ::geteuid();
    if (link.st_uid != me)
        return kNotOurLink;
    struct stat folder;
    if (::stat(encoded(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return RegularFile::reasonForError(errno);
    if (folder.st_uid != me)
        return kLinkInOtherFolder;
    return {};
}

QString randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix +=
            QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return suffix;
}

// A save killed before its rename leaves its temporary file beside the target; only files named
// as the game names them go, never anything else of the player's.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = temporaryPrefix(target);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kSuffixLength)));
    QDir folder = info.absoluteDir();
    const QStringList candidates =
        folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        struct stat st;
        if (leftover.match(name).hasMatch() &&
            ::lstat(encoded(folder.filePath(name)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            folder.remove(name);
    }
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, p, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        left -= done;
    }
    return true;
}

// The rename is only lasting once the folder itself is on disk. A folder that cannot be synced
// changes nothing for the player: the file is already in place.
void syncFolder(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString temporaryPrefix(const QString& fileName) {
    return QStringLiteral(".gerapon-%1.").arg(QFileInfo(fileName).fileName());
}

namespace {

// Where a save of `fileName` would write, following its links: `why` is empty when it may.
struct Destination {
    QString path;
    QString why;
    bool linkRefused = false;
};

Destination follow(const QString& fileName) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st;
        if (::lstat(encoded(path).constData(), &st) != 0) {
            if (errno == ENOENT)
                return {path, {}}; // the save creates it
            return {path, RegularFile::reasonForError(errno)};
        }
        // The rename would put the file in place of a FIFO, a device node or a folder.
        if (!S_ISLNK(st.st_mode))
            return {path, RegularFile::problem(path)};
        if (const QString why = linkProblem(path, st); !why.isEmpty())
            return {path, why, true};
        const QString next = QFileInfo(path).symLinkTarget();
        if (next.isEmpty())
            return {path, RegularFile::reasonForError(ENOENT)};
        path = next;
    }
    return {path, RegularFile::reasonForError(ELOOP)};
}

} // namespace

QString target(const QString& fileName) {
    const Destination destination = follow(fileName);
    if (!destination.why.isEmpty())
        fail(fileName, kWriteAction, destination.why);
    return destination.path;
}

QString linkRefusal(const QString& fileName) {
    const Destination destination = follow(fileName);
    return destination.linkRefused ? destination.why : QString();
}

void write(const QString& fileName, const QByteArray& bytes) {
    const QString file = target(fileName);
    removeLeftovers(file);
    const QString folder = QFileInfo(file).absolutePath();
    struct stat old;
    const bool replacing = ::stat(encoded(file).constData(), &old) == 0;

    QString temporary;
    int fd = -1;
    // The name is new each time; one that is taken (another save at the same moment) is tried
    // again with another.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QDir(folder).filePath(temporaryPrefix(file) + randomSuffix());
        fd = ::open(encoded(temporary).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        fail(fileName, QStringLiteral("作成できません"), RegularFile::reasonForError(errno));

    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    if (error == 0 && replacing) {
        // A read-only record stays read-only, and a player's file saved by an admin stays the
        // player's: kept as far as the system lets, the file is saved either way.
        (void)::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not root: the new file stays the running user's, which is who saved it
        }
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(encoded(temporary).constData());
        fail(fileName, kWriteAction, FileError::writeFailed(qt_error_string(error)));
    }
    if (::rename(encoded(temporary).constData(), encoded(file).constData()) != 0) {
        error = errno;
        ::unlink(encoded(temporary).constData());
        fail(fileName, kWriteAction, RegularFile::reasonForError(error));
    }
    syncFolder(folder);
}

} // namespace SafeSave
