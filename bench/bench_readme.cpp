// How long a huge Readme (20 MB, 400,000 lines of Shift-JIS) takes to open in the viewer when
// let past its size limit, against handing the same decoded text to QPlainTextEdit::setPlainText
// in one piece. Run by hand: bench_readme [lines] [bytes] [rounds]
//
// bench_readme --sizes [MB...]: what a Readme of each size and kind of line end costs the game,
// each case in a process of its own (for its peak memory): the viewer as it is (refusing files
// over its limit), the viewer let past the limit, and loading bit by bit from the event loop.
// For each: the time to open (until shown) and to close, the longest the game's timers wait
// meanwhile, and the peak memory.
//
// bench_readme --worst [bytes]: the worst files the viewer takes (by default as large as its
// limit lets them be): one long line, and nothing but line ends; the same figures for each.
#include "dialogs/ReadmeDialog.h"
#include "dialogs/ReadmeReader.h"
#include "platform/Application.h"
#include "platform/ErrorBox.h"
#include "support/Headless.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <sys/resource.h>

namespace {

// Lines of varying length around the average the file size asks for, Japanese with some ASCII.
QByteArray makeReadme(int lines, qint64 bytes, QString& decoded) {
    const QStringList words{u"ゲラポン"_qs, u"ため"_qs,    u"ボール"_qs,   u"壁"_qs,
                            u"地面"_qs,     u"命中"_qs,    u"連続殺し"_qs, u"過去最高"_qs,
                            u"①～"_qs,      u"ﾊﾞｰｼﾞｮﾝ"_qs, u"Readme "_qs,  u"Best.dat "_qs};
    QStringEncoder encoder("windows-31j");
    QList<QByteArray> encodedWords;
    for (const QString& word : words)
        encodedWords << encoder.encode(word);
    const qint64 average = bytes / lines - 4; // without CR LF and the last word's overshoot
    QByteArray file;
    file.reserve(bytes + 1024);
    decoded.reserve(bytes);
    for (int i = 0; i < lines; ++i) {
        const qint64 target = average / 2 + (qint64(i) * 7919) % (average + 1);
        QString line = QString::number(i) + QLatin1Char(' ');
        QByteArray encoded = encoder.encode(line);
        for (int w = i; encoded.size() < target; ++w) {
            line += words[w % words.size()];
            encoded += encodedWords[w % words.size()];
        }
        file += encoded;
        file += "\r\n";
        decoded += QLatin1Char('\n'); // below the viewer's empty first line
        decoded += line;
    }
    return file;
}

double millis(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

// The peak memory of this process so far, in MB.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The longest gap between two ticks of a 16 ms timer, as the game's timers would see it, from
// start() to stop().
class StallMeter {
public:
    StallMeter() {
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, double(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.restart();
        });
    }
    // Starts measuring; anything done before the next spin of the event loop counts as a stall.
    void start() {
        m_sinceTick.start();
        m_timer.start();
    }
    double stop() {
        QApplication::processEvents();
        m_longest = qMax(m_longest, double(m_sinceTick.nsecsElapsed()) / 1e6);
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

// The same text with other line ends: "crlf" as made, "lf" with LF alone (one line to the
// reader, broken on screen), "none" with no line ends at all.
QByteArray shaped(QByteArray crlf, const QString& shape) {
    if (shape == u"lf"_qs)
        return crlf.replace("\r\n", "\n");
    if (shape == u"none"_qs)
        return crlf.replace("\r\n", "");
    return crlf;
}

// One case, in this process: the Readme.txt in the current directory opened in `mode`.
int oneCase(const QString& mode) {
    const double before = peakMegabytes();
    QString refused;
    ErrorBox::setSink([&refused](const QString& message) { refused = message; });
    const bool progressive = mode == u"progressive"_qs;
    const bool unlimited = mode == u"unlimited"_qs;
    const QString folder = QDir::currentPath();
    QFile file(QDir::current().absoluteFilePath(QStringLiteral("Readme.txt")));
    QTemporaryDir empty;
    // The other two ways start from a viewer that found no Readme of its own.
    if ((progressive || unlimited) &&
        (!file.open(QIODevice::ReadOnly) || !QDir::setCurrent(empty.path())))
        return 1;
    StallMeter stalls;
    QElapsedTimer t;
    t.start();
    stalls.start();
    auto viewer = std::make_unique<ReadmeDialog>();
    if (progressive || unlimited)
        refused.clear();
    if (unlimited) {
        QDir::setCurrent(folder);
        viewer->loadReadme(kNoLimit);
    } else if (progressive) {
        // A slice of the file at a time from the event loop, into the viewer's own view.
        QTextCursor cursor(viewer->findChild<QPlainTextEdit*>()->document());
        cursor.movePosition(QTextCursor::End);
        QString batch;
        ReadmeReader::LineSplitter splitter([&batch](const QString& line) {
            batch += QLatin1Char('\n');
            const qsizetype start = batch.size();
            batch += line;
            std::replace(batch.begin() + start, batch.end(), QChar(u'\n'),
                         QChar(QChar::LineSeparator));
        });
        QByteArray chunk(ReadmeReader::kChunkBytes, Qt::Uninitialized);
        bool more = true;
        while (more) {
            const qint64 got = file.read(chunk.data(), chunk.size());
            more = got > 0 && splitter.feed(QByteArrayView(chunk.constData(), got));
            if (!more)
                splitter.finish();
            cursor.insertText(batch);
            batch.clear();
            QApplication::processEvents(); // the game's timers run between slices
        }
    }
    viewer->show();
    QApplication::processEvents();
    const double open = double(t.nsecsElapsed()) / 1e6;
    const int blocks = viewer->findChild<QPlainTextEdit*>()->blockCount();
    QApplication::processEvents();
    t.restart();
    viewer.reset();
    const double close = double(t.nsecsElapsed()) / 1e6;
    const double longest = stalls.stop();
    std::printf("  %-12s open %9.1f ms  close %8.1f ms  longest stall %9.1f ms  "
                "peak %7.1f MB (%.1f before)  %d lines%s\n",
                qPrintable(mode), open, close, longest, peakMegabytes(), before, blocks,
                refused.isEmpty() ? "" : "  (refused)");
    std::fflush(stdout);
    return 0;
}

// Every size and line end in every mode, each in a fresh process.
int allSizes(const QStringList& megabytes) {
    for (const QString& mb : megabytes) {
        const qint64 bytes = qint64(mb.toDouble() * 1000000);
        QString decoded;
        const QByteArray crlf = makeReadme(int(qMax<qint64>(1, bytes / 50)), bytes, decoded);
        decoded = QString();
        for (const QString& shape : {u"crlf"_qs, u"lf"_qs, u"none"_qs}) {
            QTemporaryDir dir;
            QFile file(dir.filePath(QStringLiteral("Readme.txt")));
            const QByteArray readme = shaped(crlf, shape);
            if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
                file.write(readme) != readme.size())
                return 1;
            file.close();
            std::printf("%s, %.1f MB:\n", qPrintable(shape), double(readme.size()) / 1e6);
            std::fflush(stdout);
            for (const QString& mode : {u"viewer"_qs, u"unlimited"_qs, u"progressive"_qs}) {
                QProcess one;
                one.setProcessChannelMode(QProcess::ForwardedChannels);
                one.setWorkingDirectory(dir.path());
                one.start(QCoreApplication::applicationFilePath(), {u"--one"_qs, mode});
                one.waitForFinished(-1);
            }
        }
    }
    return 0;
}

// The worst Readmes the viewer's limit lets through, each `bytes` long: one line of a single
// letter, of Japanese or of words, and nothing but line ends of each kind. Each opened in a fresh
// process by the viewer as it is; the game needs each to open within 1 s and 100 MB.
int worstCases(qint64 bytes) {
    QStringEncoder encoder("windows-31j");
    const QByteArray japanese = encoder.encode(u"ゲラポンの玉が壁を越えて飛ぶ"_qs);
    const QList<std::pair<const char*, QByteArray>> shapes{
        {"one line of one letter", QByteArray("a")},
        {"one line of Japanese", japanese},
        {"one line of words", QByteArray("gerapon ")},
        {"all CR", QByteArray("\r")},
        {"all LF", QByteArray("\n")},
        {"all CR LF", QByteArray("\r\n")},
        {"LF and a letter", QByteArray("a\n")},
        {"one line of tabs", QByteArray("\t")},
        {"one line of bytes that are not Shift-JIS", QByteArray("\xa0")},
        {"one line of half-width kana", encoder.encode(u"ｹﾞﾗﾎﾟﾝ"_qs)},
    };
    for (const auto& [name, unit] : shapes) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Readme.txt")));
        QByteArray readme = unit.repeated(int(bytes / unit.size()) + 1);
        readme.truncate(bytes);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(readme) != readme.size())
            return 1;
        file.close();
        std::printf("%s, %lld bytes:\n", name, static_cast<long long>(readme.size()));
        std::fflush(stdout);
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.setWorkingDirectory(dir.path());
        one.start(QCoreApplication::applicationFilePath(), {u"--one"_qs, u"viewer"_qs});
        one.waitForFinished(-1);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    Application::setUp();
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == u"--sizes"_qs)
        return allSizes(args.size() > 1 ? args.mid(1)
                                        : QStringList{u"0.5"_qs, u"1"_qs, u"2"_qs, u"4"_qs});
    if (!args.isEmpty() && args.first() == u"--worst"_qs)
        return worstCases(args.size() > 1 ? args[1].toLongLong() : ReadmeReader::kMaxBytes);
    if (args.size() == 2 && args.first() == u"--one"_qs)
        return oneCase(args[1]);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 400000;
    const qint64 bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 20000000;
    const int rounds = argc > 3 ? QByteArray(argv[3]).toInt() : 3;

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    QString decoded;
    const QByteArray readme = makeReadme(lines, bytes, decoded);
    {
        QFile file(QStringLiteral("Readme.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(readme) != readme.size())
            return 1;
    }
    std::printf("Readme.txt: %lld bytes, %d lines\n", static_cast<long long>(readme.size()), lines);
    ErrorBox::setSink(
        [](const QString& message) { std::printf("error: %s\n", qPrintable(message)); });

    // Rounds alternate between the two so that a busy machine hurts both alike; medians count.
    QList<double> readOnly, viewerCreate, viewerShown, plainSet, plainShown;
    int viewerBlocks = 0, plainBlocks = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            // The line reader alone, for how much of the viewer's time is reading and decoding.
            QElapsedTimer t;
            t.start();
            qsizetype chars = 0;
            ReadmeReader::readFile(
                QStringLiteral("Readme.txt"),
                [&chars](const QString& line) { chars += line.size(); }, kNoLimit);
            readOnly << millis(t);
        }
        {
            // The viewer: read, decode and append line by line, then show it and let it paint.
            // The file is over the viewer's limit: it is refused, then loaded past the limit.
            QElapsedTimer t;
            t.start();
            ReadmeDialog viewer;
            viewer.loadReadme(kNoLimit);
            viewerCreate << millis(t);
            viewer.show();
            QApplication::processEvents();
            viewerShown << millis(t);
            viewerBlocks =
                viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"))->blockCount();
        }
        {
            // The same text already decoded, set in one call on a view of the same size.
            QPlainTextEdit plain;
            plain.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
            plain.resize(531, 324);
            plain.setUndoRedoEnabled(false);
            plain.setReadOnly(true);
            QElapsedTimer t;
            t.start();
            plain.setPlainText(decoded);
            plainSet << millis(t);
            plain.show();
            QApplication::processEvents();
            plainShown << millis(t);
            plainBlocks = plain.blockCount();
        }
        std::printf(
            "round %d: viewer %7.1f ms (shown %7.1f), setPlainText %7.1f ms (shown %7.1f)\n",
            round + 1, viewerCreate.last(), viewerShown.last(), plainSet.last(), plainShown.last());
    }

    const double create = median(viewerCreate), set = median(plainSet);
    const double shownViewer = median(viewerShown), shownPlain = median(plainShown);
    std::printf("median viewer loading (read+decode+append): %7.1f ms, until shown %7.1f ms, "
                "%d lines\n",
                create, shownViewer, viewerBlocks);
    std::printf("median QPlainTextEdit::setPlainText:           %7.1f ms, until shown %7.1f ms, "
                "%d lines\n",
                set, shownPlain, plainBlocks);
    std::printf("median reading and decoding alone:            %7.1f ms\n", median(readOnly));
    std::printf("ratio viewer / setPlainText: %.2f (creation), %.2f (until shown)\n", create / set,
                shownViewer / shownPlain);
    return viewerBlocks == plainBlocks ? 0 : 1;
}
