// The Readme's line reader against a small model of the line rules. The first input byte picks
// how the rest is cut into reads; the lines must not depend on that, must be the model's lines
// decoded, a line of bytes below 0x80 must read as exactly those characters, and a line that is
// valid in the Japanese Windows code page must read as glibc's own table of it reads it.
#include "dialogs/ReadmeReader.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <optional>

namespace {

// The rules, as plainly as they can be put: CR ends a line and takes one LF right after it with
// it; any other LF is part of the line; Ctrl-Z ends the text; a last line without a line end
// counts when it has bytes.
QList<QByteArray> modelLines(QByteArrayView bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    bool afterCr = false;
    for (const char c : bytes) {
        const bool lfOfCrLf = afterCr && c == '\n';
        afterCr = false;
        if (lfOfCrLf)
            continue;
        if (c == 26)
            break;
        if (c == '\r') {
            lines << line;
            line.clear();
            afterCr = true;
            continue;
        }
        line += c;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// A second reading of the code page, by a decoder that shares nothing with the reader's: none when
// it finds a byte that is not valid there.
std::optional<QString> decodeApart(QByteArrayView bytes) {
    static const iconv_t cp932 = iconv_open("UTF-16LE", "CP932");
    if (cp932 == iconv_t(-1))
        std::abort();
    iconv(cp932, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = std::size_t(bytes.size());
    char* to = out.data();
    std::size_t outLeft = std::size_t(out.size());
    if (iconv(cp932, &in, &inLeft, &to, &outLeft) == std::size_t(-1) ||
        iconv(cp932, nullptr, nullptr, &to, &outLeft) == std::size_t(-1))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(out.constData()),
                   qsizetype(out.size() - qsizetype(outLeft)) / 2);
}

[[noreturn]] void mismatch(const char* what, const QStringList& got, const QStringList& wanted) {
    std::fprintf(stderr, "%s\n  got:    %s\n  wanted: %s\n", what,
                 qPrintable(got.join(QStringLiteral(" | "))),
                 qPrintable(wanted.join(QStringLiteral(" | "))));
    std::abort();
}

// Feeds `bytes` in pieces of the sizes `cut` picks, as reads of those sizes would.
QStringList splitInPieces(QByteArrayView bytes, quint8 cut) {
    QStringList lines;
    ReadmeReader::LineSplitter splitter([&lines](const QString& line) { lines << line; });
    quint32 state = cut;
    qsizetype at = 0;
    bool going = true;
    while (going && at < bytes.size()) {
        state = state * 1103515245u + 12345u;
        const qsizetype piece = qMin<qsizetype>(1 + (state >> 16) % 17, bytes.size() - at);
        going = splitter.feed(bytes.sliced(at, piece));
        at += piece;
    }
    if (going)
        splitter.finish();
    return lines;
}

// Through a real file, read `chunk` bytes at a time.
QStringList readThroughFile(QByteArrayView bytes, qint64 chunk) {
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Readme.txt"));
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
    out.close();
    QStringList lines;
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    ReadmeReader::readLines(
        in, name, [&lines](const QString& line) { lines << line; }, chunk);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const quint8 cut = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

    QStringList wanted;
    ReadmeReader::LineSplitter decoder([](const QString&) {});
    for (const QByteArray& line : modelLines(bytes)) {
        const QString text = decoder.decode(line);
        bool ascii = true;
        for (const char c : line)
            ascii = ascii && uchar(c) < 0x80;
        if (ascii && text != QString::fromLatin1(line))
            mismatch("a line of bytes below 0x80 did not read as itself", {text},
                     {QString::fromLatin1(line)});
        if (const std::optional<QString> apart = decodeApart(line); apart && text != *apart)
            mismatch("a valid line read otherwise than the code page's table has it", {text},
                     {*apart});
        if (text.contains(QChar(u'\r')))
            mismatch("a CR inside a line", {text}, {});
        wanted << text;
    }

    QStringList whole;
    ReadmeReader::LineSplitter splitter([&whole](const QString& line) { whole << line; });
    if (splitter.feed(bytes))
        splitter.finish();
    if (whole != wanted)
        mismatch("read in one piece", whole, wanted);
    if (const QStringList pieces = splitInPieces(bytes, cut); pieces != wanted)
        mismatch("read in pieces", pieces, wanted);
    if (const QStringList file = readThroughFile(bytes, 1 + cut % 32); file != wanted)
        mismatch("read from a file", file, wanted);
    return 0;
}
