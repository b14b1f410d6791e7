// The Best.dat loader against the record format: any bytes load as their first four, a signed
// little-endian number, or fail with a message naming the file when there are fewer; a record
// saved over them loads back as itself and leaves exactly four bytes.
#include "platform/core/Failure.h"
#include "record/BestFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

std::optional<qint32> load(const QString& name) {
    try {
        return BestFile::load(FileAt::path(name));
    } catch (const Failure& e) {
        if (!e.message().startsWith(name + QStringLiteral(" を")))
            fail("a failure that does not name the file:", e.message());
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the system offers it: every save is synced.
    static QTemporaryDir dir((QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                        : QDir::tempPath()) +
                             QStringLiteral("/gerapon-fuzz-XXXXXX"));
    const QString name = dir.filePath(QStringLiteral("Best.dat"));
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fail("cannot write the input");
    out.close();

    const std::optional<qint32> loaded = load(name);
    if (size < 4) {
        if (loaded)
            fail("a record shorter than four bytes loaded");
        return 0;
    }
    const auto wanted = qint32(quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 |
                               quint32(data[3]) << 24);
    if (loaded != wanted)
        fail("the record did not load as its first four bytes");

    const qint32 next = size > 4 ? qint32(quint32(wanted) ^ quint32(data[4]) << 24) : ~wanted;
    try {
        BestFile::save(FileAt::path(name), next);
    } catch (const Failure& e) {
        fail("saving failed:", e.message());
    }
    if (load(name) != next || QFile(name).size() != 4)
        fail("a saved record did not load back");
    return 0;
}
