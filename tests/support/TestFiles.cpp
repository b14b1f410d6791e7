#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace TestFiles {

QByteArray read(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool write(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray record(qint32 value) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(value) >> (8 * i)) & 0xff);
    return b;
}

bool makeSpecial(const QString& name, const QString& kind) {
    QFile::remove(name);
    QDir().rmdir(name);
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
    if (kind == "folder")
        return QDir().mkdir(name);
    if (kind == "device")
        return QFile::link("/dev/zero", name);
    if (kind == "dangling link")
        return QFile::link(name + ".nowhere", name);
    return false;
}

QString kindOf(const QString& name) {
    struct stat st;
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile(name).symLinkTarget();
    if (S_ISREG(st.st_mode))
        return "file";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    return "other";
}

} // namespace TestFiles

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write, do not end the program
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
