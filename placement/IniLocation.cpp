/*
 * Picks the INI file to read and the one to write from the executable's path and its folder's
 * permissions. A writable program folder serves for both. Otherwise writes go to the state folder,
 * and reads follow once a file exists there.
 */
#include "placement/IniLocation.h"

#include "platform/core/SystemPaths.h"

#include <QDir>
#include <QFile>

namespace IniLocation {

QByteArray nameFor(const QByteArray& executableName) {
    const qsizetype dot = executableName.lastIndexOf('.');
    // Only the last extension goes: "a.b.exe" gives "a.b.ini", and "game" gives "game.ini".
    return (dot < 0 ? executableName : executableName.left(dot)) + ".ini";
}

FileAt besideExecutable() {
    const QByteArray exe = SystemPaths::executable();
    const qsizetype slash = exe.lastIndexOf('/');
    // For "/game" the slash is at 0, so the folder is "/" rather than an empty path.
    return {OpenFolder::open(slash <= 0 ? QByteArray("/") : exe.left(slash)),
            nameFor(exe.mid(slash + 1))};
}

Files choose(const FileAt& besideExecutable, bool folderWritable, const OpenFolder& stateFolder) {
    if (folderWritable)
        return {besideExecutable, besideExecutable};
    const FileAt own{stateFolder, besideExecutable.name};
    return {own.exists() || !besideExecutable.exists() ? own : besideExecutable, own};
}

Files forThisProgram() {
    const FileAt beside = besideExecutable();
    // Returning here keeps the state folder from being made when it is not needed.
    if (mayWriteBeside(beside.folder))
        return {beside, beside};
    const QByteArray state = SystemPaths::stateHome();
    return choose(beside, false,
                  state.isEmpty() ? OpenFolder() : OpenFolder::made(state + "/gerapon"));
}

bool mayWriteBeside(const OpenFolder& executableFolder) {
    const QString folder = QDir::cleanPath(QFile::decodeName(executableFolder.path()));
    // The trailing slash keeps a folder such as "/usr2" from matching.
    if (folder == QStringLiteral("/usr") || folder.startsWith(QStringLiteral("/usr/")))
        return false;
    return executableFolder.isWritable();
}

} // namespace IniLocation
