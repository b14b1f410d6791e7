/*
 * Whole-file access through QFile, and record bytes built by shifting, whatever the host's byte
 * order.
 */
#include "support/TestFiles.h"

#include <QFile>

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
    // Lowest byte first: 258 becomes 02 01 00 00, and -1 four ff bytes.
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(value) >> (8 * i)) & 0xff);
    return b;
}

} // namespace TestFiles
