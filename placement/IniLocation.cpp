#include "placement/IniLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace IniLocation {

QString besideExecutable() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return QDir(exe.absolutePath()).filePath(exe.completeBaseName() + QStringLiteral(".ini"));
}

Files choose(const QString& besideExecutable, bool folderWritable, const QString& stateFolder) {
    if (folderWritable)
        return {besideExecutable, besideExecutable};
    const QString own = QDir(stateFolder).filePath(QFileInfo(besideExecutable).fileName());
    return {QFileInfo::exists(own) || !QFileInfo::exists(besideExecutable) ? own : besideExecutable,
            own};
}

Files forThisProgram() {
    const QString beside = besideExecutable();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) // unset, empty or relative: the default
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return choose(beside, mayWriteBeside(QFileInfo(beside).absolutePath()),
                  QDir(state).filePath(QStringLiteral("gerapon")));
}

bool mayWriteBeside(const QString& executableFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath());
    if (folder == QStringLiteral("/usr") || folder.startsWith(QStringLiteral("/usr/")))
        return false;
    return QFileInfo(folder).isWritable();
}

} // namespace IniLocation
