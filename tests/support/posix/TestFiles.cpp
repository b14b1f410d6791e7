// What only a POSIX system has: FIFOs, device nodes, links, ACLs, a file size limit.
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace TestFiles {

bool systemHas(const QString&) {
    return true;
}

QByteArray inShiftJis(const QString& text) {
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

QString fromShiftJis(const QByteArray& bytes) {
    return QStringDecoder("windows-31j").decode(bytes);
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

namespace {

const char* aclName(bool asDefault) {
    return asDefault ? "system.posix_acl_default" : "system.posix_acl_access";
}

// One entry of an ACL as the system stores it: its tag, its permissions and whom it names.
void appendEntry(QByteArray& acl, quint16 tag, int perms, quint32 id = 0xffffffff) {
    char entry[8];
    qToLittleEndian(tag, entry);
    qToLittleEndian(quint16(perms), entry + 2);
    qToLittleEndian(id, entry + 4);
    acl.append(entry, sizeof entry);
}

} // namespace

QByteArray acl(const QString& name, bool asDefault) {
    const QByteArray path = QFile::encodeName(name);
    QByteArray value(1024, '\0');
    const ssize_t size =
        ::getxattr(path.constData(), aclName(asDefault), value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

bool grant(const QString& name, uid_t user, int perms, bool asDefault) {
    const QByteArray path = QFile::encodeName(name);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    const int mode = int(st.st_mode);
    // The owner, the user, the group, the mask (what the group and named entries may have at
    // most), everyone else: in the order the system keeps them.
    QByteArray acl;
    char header[4];
    qToLittleEndian(quint32(2), header);
    acl.append(header, sizeof header);
    appendEntry(acl, 0x01, (mode >> 6) & 7);
    appendEntry(acl, 0x02, perms, quint32(user));
    appendEntry(acl, 0x04, (mode >> 3) & 7);
    appendEntry(acl, 0x10, ((mode >> 3) & 7) | perms);
    appendEntry(acl, 0x20, mode & 7);
    return ::setxattr(path.constData(), aclName(asDefault), acl.constData(), size_t(acl.size()),
                      0) == 0;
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
