#include "placement/IniLocation.h"

#include "platform/core/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IniLocation {

namespace {

bool exists(const FileAt& file) {
    struct stat st;
    return ::fstatat(file.folder.fd(), file.name.constData(), &st, 0) == 0;
}

} // namespace

QByteArray nameFor(const QByteArray& executableName) {
    const qsizetype dot = executableName.lastIndexOf('.');
    return (dot < 0 ? executableName : executableName.left(dot)) + ".ini";
}

FileAt besideExecutable() {
    const QByteArray exe = SystemPaths::executable();
    const qsizetype slash = exe.lastIndexOf('/');
    return {OpenFolder::open(slash <= 0 ? QByteArray("/") : exe.left(slash)),
            nameFor(exe.mid(slash + 1))};
}

Files choose(const FileAt& besideExecutable, bool folderWritable, const OpenFolder& stateFolder) {
    if (folderWritable)
        return {besideExecutable, besideExecutable};
    const FileAt own{stateFolder, besideExecutable.name};
    return {exists(own) || !exists(besideExecutable) ? own : besideExecutable, own};
}

Files forThisProgram() {
    const FileAt beside = besideExecutable();
    if (mayWriteBeside(beside.folder))
        return {beside, beside};
    return choose(beside, false, stateFolder());
}

OpenFolder stateFolder() {
    const QByteArray state = SystemPaths::stateHome();
    return state.isEmpty() ? OpenFolder() : OpenFolder::made(state + "/gerapon");
}

bool mayWriteBeside(const OpenFolder& executableFolder) {
    const QString folder = QDir::cleanPath(QFile::decodeName(executableFolder.path()));
    if (folder == QStringLiteral("/usr") || folder.startsWith(QStringLiteral("/usr/")))
        return false;
    return ::faccessat(executableFolder.fd(), ".", W_OK, 0) == 0;
}

} // namespace IniLocation
