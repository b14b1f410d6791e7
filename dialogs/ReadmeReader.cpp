/*
 * Turns a file into decoded lines, passed one by one to a sink. readFile opens the file and
 * readLines feeds its chunks to one LineSplitter, which keeps the unfinished line and a just-seen
 * CR between calls, so chunk boundaries do not affect the lines. Bytes are joined before decoding,
 * so a two-byte character cut by a boundary stays whole.
 */
#include "dialogs/ReadmeReader.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ShiftJis.h"

#include <QFile>
#include <algorithm>

namespace ReadmeReader {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kEndOfText = 26; // Ctrl-Z

} // namespace

LineSplitter::LineSplitter(LineSink sink, qsizetype longestLine)
    : m_sink(std::move(sink)), m_longestLine(longestLine) {}

bool LineSplitter::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end && !m_ended) {
        // The CR may have been the last byte of the previous call, so its LF is looked for here.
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
            // With a limit of 131072 and full chunks of 65536 bytes, a line without an end throws
            // at the third chunk, holding 196608 bytes.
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
        // A line that lies whole in this piece skips the copy into m_pending; "ab" followed by "c"
        // and a CR is joined first.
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

QString LineSplitter::decode(QByteArrayView bytes) {
    return ShiftJis::decode(bytes);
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
        // False means feed() met Ctrl-Z and already called finish(), so no line is lost by
        // returning.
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
