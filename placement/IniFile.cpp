#include "placement/IniFile.h"

#include "platform/Failure.h"
#include "platform/FileError.h"

#include <QFile>
#include <QSaveFile>
// Only the narrow accessor is used: the file is read and written as the bytes it holds.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <string>

namespace IniFile {

namespace {

// Loads the file into `ini`; false when it cannot be read. A missing file is an empty one.
bool load(CSimpleIniA& ini, QFile& file) {
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return ini.LoadData(data.constData(), data.size()) >= 0;
}

QString writeFailure(const QString& fileName, const QFileDevice& file) {
    return FileError::message(fileName, QStringLiteral("書き込めません"), file);
}

} // namespace

QString read(const QString& fileName, const QString& section, const QString& key) {
    CSimpleIniA ini;
    QFile file(fileName);
    if (!load(ini, file))
        return {};
    return QString::fromUtf8(
        ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), ""));
}

void write(const QString& fileName, const QString& section, const QString& key,
           const QString& value) {
    CSimpleIniA ini;
    {
        // Writing over a file we could not read would lose what it holds.
        QFile old(fileName);
        if (!load(ini, old))
            throw Failure(writeFailure(fileName, old));
    }
    if (ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(),
                     value.toUtf8().constData()) < 0)
        throw Failure(QStringLiteral("%1 を書き込めません: メモリが足りません").arg(fileName));
    std::string text;
    ini.SetSpaces(false); // existing gerapon.ini files write key=value
    ini.Save(text);

    QSaveFile file(fileName);
    // Unbuffered, so that a short write shows in what write() returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        throw Failure(writeFailure(fileName, file));
}

} // namespace IniFile
