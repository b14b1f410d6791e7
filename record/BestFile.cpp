#include "record/BestFile.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SafeSave.h"

#include <QFile>
#include <QtEndian>

namespace BestFile {

namespace {
constexpr qint64 kRecordSize = 4;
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
    QByteArray record(kRecordSize, Qt::Uninitialized);
    qToLittleEndian(best, record.data());
    SafeSave::write(fileName, record);
}

} // namespace BestFile
