#include "game/BestFile.h"

#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace BestFile {

namespace {
constexpr qint64 kRecordSize = 4;
}

qint32 load(const QString& fileName) {
    QFile file;
    // Read and write access, as the record is rewritten in place of this file later.
    if (const QString why = RegularFile::open(file, fileName, QIODevice::ReadWrite); !why.isEmpty())
        throw Failure(FileError::message(fileName, QStringLiteral("開けません"), why));
    const QByteArray record = file.read(kRecordSize);
    if (record.size() != kRecordSize) {
        if (file.error() != QFileDevice::NoError)
            throw Failure(FileError::message(fileName, QStringLiteral("読み込めません"), file));
        throw Failure(QStringLiteral("%1 を読み込めません: 記録が %2 バイトしかありません")
                           .arg(fileName)
                           .arg(qMax<qint64>(record.size(), 0)));
    }
    return qFromLittleEndian<qint32>(record.constData());
}

void save(const QString& fileName, qint32 best) {
    // The rename would put the record in place of a FIFO, a device node or a folder.
    if (const QString why = RegularFile::problem(fileName, true); !why.isEmpty())
        throw Failure(FileError::message(fileName, QStringLiteral("書き込めません"), why));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(FileError::message(fileName, QStringLiteral("作成できません"), file));
    char record[kRecordSize];
    qToLittleEndian(best, record);
    // flush() on its own: a failure while flushing inside commit() would go unnoticed and the
    // short file would replace the record.
    if (file.write(record, kRecordSize) != kRecordSize || !file.flush() || !file.commit()) {
        const QString message =
            FileError::message(fileName, QStringLiteral("書き込めません"), file);
        file.cancelWriting();
        throw Failure(message);
    }
}

} // namespace BestFile
