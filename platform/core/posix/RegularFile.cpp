/*
 * Opens regular files and nothing else, and puts the system's errors into words. Functions
 * returning a QString give the reason for a refusal, and an empty string means success. Both
 * open() overloads end in openAt, which examines the name, opens it, then examines the descriptor
 * before handing it to the QFile.
 */
#include "platform/core/RegularFile.h"

#include "platform/core/FileError.h"
#include "platform/core/posix/FileStatus.h"
#include "platform/core/posix/FolderDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

using FileError::kDenied;
using FileError::kFolder;
using FileError::kMissing;
using FileError::kNotRegular;

QString reasonForError(int error) {
    switch (error) {
    // ENOTDIR means a part of the path is not a folder, so no file can be there either.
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

QString reasonFor(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode) ? kFolder : kNotRegular;
}

bool writeProtectedFromAdmin(const struct stat& st) {
    // As root, mode 0444 gives true and 0644 false. For anyone else it is false, and the open
    // itself refuses.
    return ::geteuid() == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Not a mere check: where nothing has the name, the folder is made, and an empty result means it
// now exists.
QString folderProblem(const QString& path) {
    if (!path.startsWith(u'/'))
        return FileError::kNoHome;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? QString() : FileError::kFileInTheWay;
    // stat follows links and lstat does not, so a name only lstat finds is a link whose target
    // cannot be reached.
    if (::lstat(name.constData(), &st) == 0)
        return FileError::kDanglingLink;
    // Nothing there: why it cannot be made.
    if (::mkdir(name.constData(), 0777) == 0)
        return {};
    // Only the last folder is made, never its parents.
    if (errno == ENOTDIR || errno == ENOENT)
        return FileError::kNoParentFolder;
    return reasonForError(errno);
}

namespace {

QString openAt(QFile& into, int folder, const QByteArray& name, QIODevice::OpenMode mode) {
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, 0) != 0)
        return reasonForError(errno);
    if (QString why = reasonFor(st); !why.isEmpty())
        return why;
    // O_NONBLOCK: should a FIFO take the file's place after the look above, opening it still
    // returns at once, and the second look below refuses it.
    const bool writing = mode & QIODevice::WriteOnly;
    // Without O_CREAT or O_TRUNC, the open neither makes a file nor empties one, whatever the mode
    // asks.
    const int fd = ::openat(folder, name.constData(),
                            (writing ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reasonForError(errno);
    // Asked of the descriptor, so the answer holds for the very file opened, even if the name has
    // changed hands.
    QString why = ::fstat(fd, &st) == 0 ? reasonFor(st) : reasonForError(errno);
    if (why.isEmpty() && writing && writeProtectedFromAdmin(st))
        why = kDenied;
    if (why.isEmpty()) {
        // A regular file never waits; reads go back to the ordinary kind.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            why = reasonForError(errno);
    }
    // Once this succeeds the QFile closes the descriptor; until then it is this function's to
    // close.
    if (why.isEmpty() && !into.open(fd, mode, QFileDevice::AutoCloseHandle))
        why = into.errorString();
    if (!why.isEmpty())
        ::close(fd);
    return why;
}

} // namespace

QString open(QFile& into, const FileAt& file, QIODevice::OpenMode mode) {
    // Checked first, so the reason given is why the folder failed to open and not a bad
    // descriptor.
    if (FolderDescriptor::of(file.folder) < 0)
        return reasonForError(FolderDescriptor::error(file.folder));
    return openAt(into, FolderDescriptor::of(file.folder), file.name, mode);
}

QString open(QFile& into, const QString& fileName, QIODevice::OpenMode mode) {
    // A relative name is looked up from the current folder.
    return openAt(into, AT_FDCWD, QFile::encodeName(fileName), mode);
}

} // namespace RegularFile
