// Reads the Readme line by line: CR ends a line, Ctrl-Z ends the text, and each line is decoded
// from the Japanese Windows code page the Readme is written in.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

class QFile;

namespace ReadmeReader {

using LineSink = std::function<void(const QString&)>;

// Thrown when a line grows past the longest asked for; the lines before it have been passed on.
// It holds what had been read of that line, decoded.
struct LineTooLong : std::exception {
    explicit LineTooLong(QString gathered) : gathered(std::move(gathered)) {}
    const char* what() const noexcept override { return "a line of the Readme is too long"; }
    QString gathered;
};

constexpr qsizetype kAnyLength = std::numeric_limits<qsizetype>::max();

// Cuts bytes into lines: CR ends a line and a LF right after it belongs to that line end; a LF
// anywhere else stays in the line; Ctrl-Z ends the text as the end of the file does; the last line
// needs no line end. Bytes may arrive in pieces of any size.
class LineSplitter {
public:
    // A line of more than `longestLine` bytes is not gathered to its end: feed() throws
    // LineTooLong, with what it has gathered, once it is known to be longer, so that a file
    // without line ends is not read whole.
    explicit LineSplitter(LineSink sink, qsizetype longestLine = kAnyLength);

    // Returns false once the text has ended at a Ctrl-Z; later bytes are not looked at.
    bool feed(QByteArrayView bytes);
    // The end of the file: passes on the unfinished last line, if it has any bytes.
    void finish();

    // One line's bytes as text: Shift-JIS as the Japanese Windows code page reads it, every byte
    // below 0x80 as itself, and each byte that is not Shift-JIS as U+FFFD (ShiftJis::decode).
    QString decode(QByteArrayView bytes);

private:
    void emitLine(QByteArrayView bytes);

    LineSink m_sink;
    qsizetype m_longestLine;
    QByteArray m_pending; // bytes of a line not yet ended
    bool m_afterCr = false;
    bool m_ended = false;
};

// How much is read from the file at a time.
constexpr qint64 kChunkBytes = qint64(64) * 1024;

// Feeds everything `file` holds (already open for reading) to `sink`, line by line, to its end
// however long it is. A read error throws Failure naming `fileName`, a line longer than
// `longestLine` bytes LineTooLong; the lines passed on before either stay passed on, the
// unfinished one is dropped (LineTooLong holds what was read of it).
void readLines(QFile& file, const QString& fileName, const LineSink& sink,
               qint64 chunkSize = kChunkBytes, qsizetype longestLine = kAnyLength);

// Opens `fileName` and reads it with readLines. A file that cannot be opened or that is not a
// regular file throws Failure.
void readFile(const QString& fileName, const LineSink& sink, qsizetype longestLine = kAnyLength);

} // namespace ReadmeReader
