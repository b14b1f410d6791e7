/*
 * Tells whether a path leads to a regular file or a usable folder, and opens a file only after
 * looking twice. open() checks the name with problem(), then checks the descriptor with fstat,
 * which describes what was really opened. An empty string means success; otherwise the string is
 * the reason, with system errors put into words by reasonForError.
 */
#include "platform/core/RegularFile.h"

#include "platform/core/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

using FileError::kDenied;
using FileError::kFolder;
using FileError::kMissing;
using FileError::kNotRegular;

QString reasonFor(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode) ? kFolder : kNotRegular;
}

} // namespace

QString reasonForError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kMissing;
    case EISDIR:
        return kFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return kDenied;
    default:
        return qt_error_string(error);
    }
}

QString problem(const QString& fileName, bool missingIsFine) {
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) {
        const int error = errno;
        // Only ENOENT is excused: a file standing where a parent folder should be (ENOTDIR) is
        // still reported, though in the same words as a missing file.
        if (missingIsFine && error == ENOENT)
            return {};
        return reasonForError(error);
    }
    return reasonFor(st);
}

QString folderProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? QString() : FileError::kFileInTheWay;
    // stat follows links and lstat does not, so a name that only lstat finds is a link that could
    // not be followed.
    if (::lstat(name.constData(), &st) == 0)
        return FileError::kDanglingLink;
    // Nothing there: why it cannot be made.
    if (::mkdir(name.constData(), 0777) == 0)
        return {};
    // mkdir makes one level only, so a missing parent folder ends here.
    if (errno == ENOTDIR || errno == ENOENT)
        return FileError::kNoParentFolder;
    return reasonForError(errno);
}

QString open(QFile& file, const QString& fileName, QIODevice::OpenMode mode) {
    if (QString why = problem(fileName); !why.isEmpty())
        return why;
    // O_NONBLOCK: should a FIFO take the file's place after the look above, opening it still
    // returns at once, and the second look below refuses it.
    const int access = (mode & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    // Without O_CREAT or O_TRUNC, a file that vanished since the check is an error and not a new
    // empty file, and this call leaves the contents alone.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reasonForError(errno);
    struct stat st;
    QString why = ::fstat(fd, &st) == 0 ? reasonFor(st) : reasonForError(errno);
    if (why.isEmpty()) {
        // A regular file never waits; reads go back to the ordinary kind.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            why = reasonForError(errno);
    }
    if (why.isEmpty() && !file.open(fd, mode, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    if (!why.isEmpty())
        ::close(fd);
    return why;
}

} // namespace RegularFile
