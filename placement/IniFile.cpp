#include "placement/IniFile.h"

#include "placement/IniText.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/LineEnd.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SafeSave.h"

#include <QFile>
#include <optional>

namespace IniFile {

namespace {

// The file's bytes; none, with the reason in `why`, when it cannot be read. A missing file (a
// link to nothing too) is an empty one; anything but a regular file is refused without waiting
// on it.
std::optional<QByteArray> load(const FileAt& file, QString& why) {
    if (file.isMissing())
        return QByteArray();
    QFile in;
    why = RegularFile::open(in, file, QIODevice::ReadOnly);
    if (!why.isEmpty())
        return std::nullopt;
    QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        why = FileError::readFailed(in.errorString());
        return std::nullopt;
    }
    return data;
}

} // namespace

QString read(const FileAt& file, const QString& section, const QString& key) {
    QString why;
    const std::optional<QByteArray> text = load(file, why);
    if (!text)
        return {};
    return QString::fromUtf8(
        IniText::value(*text, section.toUtf8(), key.toUtf8()).value_or(QByteArray()));
}

void write(const FileAt& file, const QString& section, const QString& key, const QString& value) {
    write(file, section, {{key, value}});
}

void write(const FileAt& file, const QString& section,
           const QList<std::pair<QString, QString>>& values) {
    // The text is read from the file the save will replace: a refused link is not read, and a
    // link of the player's own to nothing yet is an empty file made through it.
    QString why;
    const std::optional<QByteArray> old = load(SafeSave::target(file), why);
    // Writing over a file we could not read would lose what it holds.
    if (!old)
        throw Failure(FileError::message(file.shownPath(), QStringLiteral("書き込めません"), why));
    QByteArray text = *old;
    for (const auto& [key, value] : values)
        text = IniText::withValue(text, section.toUtf8(), key.toUtf8(), value.toUtf8());
    // A file made new ends its lines as the system's own programs end them; one that has lines
    // keeps its own line end.
    if (old->isEmpty())
        text.replace("\n", LineEnd::ofNewFiles());
    SafeSave::write(file, text);
}

} // namespace IniFile
