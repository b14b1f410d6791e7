#include "game/BestFile.h"

#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BestFile {

namespace {
constexpr qint64 kRecordSize = 4;

// A save killed between writing and renaming leaves its temporary file beside the record:
// QSaveFile names it after the record plus a dot and six random letters, and it holds at most
// one record.
void removeLeftovers(const QString& fileName) {
    const QFileInfo record(fileName);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(record.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    QDir folder = record.absoluteDir();
    const QStringList candidates = folder.entryList({record.fileName() + QStringLiteral(".*")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : candidates)
        if (leftover.match(name).hasMatch() && QFileInfo(folder, name).size() <= kRecordSize)
            folder.remove(name);
}

// The new file takes the old one's mode, so a read-only record stays read-only, and its owner
// where that is allowed (only root may hand a file to someone else). Both are kept as far as the
// system lets: the record itself is saved either way.
void keepModeAndOwner(int fd, const struct stat& old) {
    (void)::fchmod(fd, old.st_mode & 07777);
    // A refusal (we are not root) leaves the new record ours, which is fine.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        return;
}

// The rename is only lasting once the folder itself is on disk. A folder that cannot be synced
// changes nothing for the player: the record is already in place.
void syncFolderOf(const QString& fileName) {
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

qint32 load(const QString& fileName) {
    QFile file;
    // Opened for writing too, though only read here: a record the game could not write back is
    // reported at start, not at the first new best.
    if (const QString why = RegularFile::open(file, fileName, QIODevice::ReadWrite); !why.isEmpty())
        throw Failure(FileError::message(fileName, QStringLiteral("開けません"), why));
    const QByteArray record = file.read(kRecordSize);
    if (record.size() != kRecordSize) {
        if (file.error() != QFileDevice::NoError)
            throw Failure(FileError::message(fileName, QStringLiteral("読み込めません"), file));
        throw Failure(FileError::message(
            fileName, QStringLiteral("読み込めません"),
            QStringLiteral("記録が %1 バイトしかありません").arg(qMax<qint64>(record.size(), 0))));
    }
    return qFromLittleEndian<qint32>(record.constData());
}

void save(const QString& fileName, qint32 best) {
    // The rename would put the record in place of a FIFO, a device node or a folder.
    if (const QString why = RegularFile::problem(fileName, true); !why.isEmpty())
        throw Failure(FileError::message(fileName, QStringLiteral("書き込めません"), why));

    removeLeftovers(fileName);
    struct stat old;
    const bool replacing = ::stat(QFile::encodeName(fileName).constData(), &old) == 0;

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(FileError::message(fileName, QStringLiteral("作成できません"), file));
    char record[kRecordSize];
    qToLittleEndian(best, record);
    // flush() on its own: a failure while flushing inside commit() would go unnoticed and the
    // short file would replace the record.
    const bool written = file.write(record, kRecordSize) == kRecordSize && file.flush();
    if (written && replacing)
        keepModeAndOwner(file.handle(), old);
    if (!written || !file.commit()) {
        const QString message =
            FileError::message(fileName, QStringLiteral("書き込めません"), file);
        file.cancelWriting();
        throw Failure(message);
    }
    syncFolderOf(fileName);
}

} // namespace BestFile
