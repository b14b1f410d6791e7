#include "placement/IniFile.h"

#include "placement/IniText.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace IniFile {

namespace {

// The file's bytes; none when it cannot be read. A missing file is an empty one; anything but a
// regular file is refused without waiting on it.
std::optional<QByteArray> load(QFile& file, const QString& fileName) {
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink())
        return QByteArray();
    if (!RegularFile::open(file, fileName, QIODevice::ReadOnly).isEmpty())
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

QString writeFailure(const QString& fileName, const QFileDevice& file) {
    return FileError::message(fileName, QStringLiteral("書き込めません"), file);
}

} // namespace

QString read(const QString& fileName, const QString& section, const QString& key) {
    QFile file;
    const std::optional<QByteArray> text = load(file, fileName);
    if (!text)
        return {};
    return QString::fromUtf8(
        IniText::value(*text, section.toUtf8(), key.toUtf8()).value_or(QByteArray()));
}

void write(const QString& fileName, const QString& section, const QString& key,
           const QString& value) {
    // Checked before reading: the file written is the one read, and a refused link is not read.
    SafeSave::target(fileName);
    std::optional<QByteArray> old;
    {
        // Writing over a file we could not read would lose what it holds.
        QFile file;
        old = load(file, fileName);
        if (!old)
            throw Failure(writeFailure(fileName, file));
    }
    // A temporary file renamed over the old one: a crash or a full disk leaves the old file whole.
    SafeSave::write(fileName,
                    IniText::withValue(*old, section.toUtf8(), key.toUtf8(), value.toUtf8()));
}

} // namespace IniFile
