// Windows has folders, but no FIFOs or device nodes under a file's name, and only an
// administrator (or a developer) may make links.
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestFiles {

bool makeSpecial(const QString& name, const QString& kind) {
    QFile::remove(name);
    QDir().rmdir(name);
    return kind == "folder" && QDir().mkdir(name);
}

QString kindOf(const QString& name) {
    const QFileInfo info(name);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget();
    if (!info.exists())
        return "missing";
    if (info.isDir())
        return "folder";
    return info.isFile() ? "file" : "other";
}

} // namespace TestFiles
