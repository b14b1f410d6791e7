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

qint32 load(const FileAt& file) {
    const QString shown = file.shownPath();
    QFile record;
    // Opened for writing too, though only read here: a record the game could not write back is
    // reported at start, not at the first new best.
    if (const QString why = RegularFile::open(record, file, QIODevice::ReadWrite); !why.isEmpty())
        throw Failure(FileError::message(shown, QStringLiteral("開けません"), why));
    const QByteArray bytes = record.read(kRecordSize);
    if (bytes.size() != kRecordSize) {
        if (record.error() != QFileDevice::NoError)
            throw Failure(FileError::message(shown, QStringLiteral("読み込めません"), record));
        throw Failure(FileError::message(
            shown, QStringLiteral("読み込めません"),
            bytes.isEmpty() ? QStringLiteral("記録が空です")
                            : QStringLiteral("記録が %1 バイトしかありません").arg(bytes.size())));
    }
    return qFromLittleEndian<qint32>(bytes.constData());
}

void save(const FileAt& file, qint32 best) {
    QByteArray record(kRecordSize, Qt::Uninitialized);
    qToLittleEndian(best, record.data());
    SafeSave::write(file, record);
}

} // namespace BestFile
