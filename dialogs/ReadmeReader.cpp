#include "dialogs/ReadmeReader.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <algorithm>

namespace ReadmeReader {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kEndOfText = 26; // Ctrl-Z
constexpr char kDelete = 0x7f;
constexpr char16_t kFileSeparator = 0x1c;

} // namespace

LineSplitter::LineSplitter(LineSink sink, qsizetype longestLine)
    : m_sink(std::move(sink)), m_longestLine(longestLine), m_decoder("windows-31j") {}

bool LineSplitter::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end && !m_ended) {
        if (m_afterCr) {
            m_afterCr = false;
            if (*p == kLf) {
                ++p;
                continue;
            }
        }
        const char* stop = std::find_if(p, end, [](char c) { return c == kCr || c == kEndOfText; });
        if (stop == end) {
            m_pending.append(p, end - p);
            if (m_pending.size() > m_longestLine)
                throw LineTooLong(decode(m_pending));
            break;
        }
        const QByteArrayView piece(p, stop - p);
        if (*stop == kEndOfText) {
            m_pending.append(piece);
            finish();
            break;
        }
        if (m_pending.isEmpty()) {
            emitLine(piece);
        } else {
            m_pending.append(piece);
            emitLine(m_pending);
            m_pending.clear();
        }
        m_afterCr = true;
        p = stop + 1;
    }
    return !m_ended;
}

void LineSplitter::finish() {
    if (m_ended)
        return;
    m_ended = true;
    if (!m_pending.isEmpty())
        emitLine(m_pending);
    m_pending.clear();
}

void LineSplitter::emitLine(QByteArrayView bytes) {
    m_sink(decode(bytes));
}

// The decoder's table for this code page swaps three control codes: 0x1A becomes U+001C, 0x1C
// becomes U+007F and 0x7F becomes U+001A, where Windows leaves every byte below 0x80 as it is.
// Neither 0x1A nor 0x7F can be the second byte of a character, so the line is cut at each of them
// and the byte put back as itself; what the decoder then gives as U+007F can only have been 0x1C.
QString LineSplitter::decode(QByteArrayView bytes) {
    QString line;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (;;) {
        const char* cut =
            std::find_if(p, end, [](char c) { return c == kEndOfText || c == kDelete; });
        line += decodePiece(QByteArrayView(p, cut - p));
        if (cut == end)
            return line;
        line += QChar(char16_t(*cut));
        p = cut + 1;
    }
}

QString LineSplitter::decodePiece(QByteArrayView bytes) {
    QString piece = m_decoder.decode(bytes);
    // A lead byte at the very end of a piece would wait in the decoder for its second byte and be
    // lost or glued to the next piece; a LF can never be a second byte, so it flushes it.
    QString flushed = m_decoder.decode(QByteArrayView("\n", 1));
    flushed.chop(1);
    piece += flushed;
    // The decoder marks bytes that are not Shift-JIS with SUB. Neither 0x1A nor 0x7F reaches it,
    // so every SUB stands for a bad byte.
    piece.replace(QChar(kEndOfText), QChar::ReplacementCharacter);
    piece.replace(QChar(kDelete), QChar(kFileSeparator));
    return piece;
}

void readLines(QFile& file, const QString& fileName, const LineSink& sink, qint64 chunkSize,
               qsizetype longestLine) {
    LineSplitter splitter(sink, longestLine);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunkSize);
        if (got < 0)
            throw Failure(FileError::message(fileName, QStringLiteral("読み込めません"), file));
        if (got == 0)
            break;
        if (!splitter.feed(QByteArrayView(chunk.constData(), got)))
            return;
    }
    splitter.finish();
}

void readFile(const QString& fileName, const LineSink& sink, qsizetype longestLine) {
    QFile file;
    if (const QString why = RegularFile::open(file, fileName, QIODevice::ReadOnly); !why.isEmpty())
        throw Failure(FileError::message(fileName, QStringLiteral("開けません"), why));
    readLines(file, fileName, sink, kChunkBytes, longestLine);
}

} // namespace ReadmeReader
