// What opening a Readme costs the game, against QPlainTextEdit::setPlainText of the same text: for
// each kind of file, the time from the menu command until the viewer has drawn its first page,
// the time to go to the end of the text (Ctrl+End) and draw it, and the process's peak memory.
// The game's timers wait while the viewer opens, so its time to open is also the longest the
// game stands still.
//
// Run by hand: bench_readme [rounds] [case...]. Each case runs in a fresh process of its own for
// each way of opening it (peak memory is a process's high-water mark), `rounds` times (3 unless
// given), alternating the two ways so that a busy machine hurts both alike; the times are medians,
// the peak the largest. Cases are picked by the start of their names ("16 MB", "1 M").
//
// bench_readme --one viewer|plain: one opening of the Readme.txt in the current directory, in
// this process; prints "open end peak before paragraphs" (ms, ms, MB, MB, count).
#include "dialogs/ReadmeDialog.h"
#include "dialogs/ReadmeReader.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "support/Headless.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Ordinary text: lines of `shortest` to `longest` bytes, Japanese with some ASCII, CR LF ends.
QByteArray ordinaryText(qint64 bytes, qint64 shortest = 25, qint64 longest = 75) {
    const QStringList words{u"ゲラポン"_qs, u"ため"_qs,    u"ボール"_qs,   u"壁"_qs,
                            u"地面"_qs,     u"命中"_qs,    u"連続殺し"_qs, u"過去最高"_qs,
                            u"①～"_qs,      u"ﾊﾞｰｼﾞｮﾝ"_qs, u"Readme "_qs,  u"Best.dat "_qs};
    QStringEncoder encoder("windows-31j");
    QList<QByteArray> encoded;
    for (const QString& word : words)
        encoded << encoder.encode(word);
    QByteArray file;
    file.reserve(bytes + 128);
    for (qint64 i = 0; file.size() < bytes; ++i) {
        const qint64 length = shortest + (i * 7919) % (longest - shortest + 1);
        QByteArray line;
        for (qint64 w = i; line.size() < length; ++w)
            line += encoded[w % encoded.size()];
        file += line + "\r\n";
    }
    file.truncate(bytes);
    return file;
}

// `count` lines of `unit` repeated to `bytes` bytes each, ended by CR.
QByteArray lines(qint64 count, const QByteArray& unit, qint64 bytes) {
    return unit.repeated(int(bytes / unit.size())).append('\r').repeated(int(count));
}

struct Case {
    const char* name;
    std::function<QByteArray()> make;
};

const QList<Case>& cases() {
    constexpr qint64 kLine = ReadmeDialog::kMaxLineChars;
    static const QList<Case> all{
        {"70 KB of ordinary lines", [] { return ordinaryText(70'000); }},
        {"1 MB of ordinary lines", [] { return ordinaryText(1'000'000); }},
        {"16 MB of ordinary lines", [] { return ordinaryText(16'000'000); }},
        {"1 MB in one line", [] { return ordinaryText(1'000'000).replace("\r\n", "  "); }},
        {"1 M empty lines", [] { return QByteArray("\r\n").repeated(1'000'000); }},
        // Lines of 0 to 75 bytes: about as long as the shipped Readme's, 37 bytes on average.
        {"16 MB of short lines", [] { return ordinaryText(16'000'000, 0, 75); }},
        // The worst the viewer shows whole, at its limits.
        {"500 K empty lines", [] { return QByteArray("\r\n").repeated(500'000); }},
        {"64 K letters in one line", [] { return lines(1, "a", kLine); }},
        {"64 K bad bytes in one line", [] { return lines(1, "\xa0", kLine); }},
        {"64 K LFs in one line", [] { return lines(1, "\n", kLine); }},
        {"256 lines of 64 K letters", [] { return lines(256, "a", kLine); }},
        {"64 K kana in one line", [] { return lines(1, "\x82\xa0", 2 * kLine); }},
        {"64 K tabs in one line", [] { return lines(1, "\t", kLine); }},
    };
    return all;
}

double millis(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The peak memory of this process so far, in MB. Not getrusage's: on Linux that counts the
// memory of the process this one was forked from.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The viewer's text, as the viewer makes it: an empty first line, then each line of the file as
// a paragraph, a LF inside one a line break within it.
QString viewerText() {
    QString text;
    ReadmeReader::readFile(QStringLiteral("Readme.txt"), [&text](const QString& line) {
        text += QLatin1Char('\n');
        const qsizetype start = text.size();
        text += line;
        std::replace(text.begin() + start, text.end(), QChar(u'\n'), QChar(QChar::LineSeparator));
    });
    return text;
}

// Draws the view's page now, as the first frame after the window shows.
void drawPage(QPlainTextEdit& view) {
    QApplication::processEvents();
    view.viewport()->repaint();
}

int oneOpening(const QString& way) {
    bool cut = false;
    ErrorBox::setSink([&cut](const QString&) { cut = true; });
    const QString text = way == u"plain"_qs ? viewerText() : QString();
    const double before = peakMegabytes();
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* view = nullptr;
    if (way == u"viewer"_qs) {
        window = std::make_unique<ReadmeDialog>();
        view = window->findChild<QPlainTextEdit*>();
    } else {
        // A view as the viewer's: its font, size and settings.
        auto plain = std::make_unique<QPlainTextEdit>();
        plain->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
        plain->resize(531, 324);
        plain->setUndoRedoEnabled(false);
        plain->setReadOnly(true);
        plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain->setPlainText(text);
        view = plain.get();
        window = std::move(plain);
    }
    window->show();
    drawPage(*view);
    const double open = millis(t);
    t.restart();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    drawPage(*view);
    const double end = millis(t);
    std::printf("%.1f %.1f %.1f %.1f %d %d\n", open, end, peakMegabytes(), before,
                view->blockCount(), int(cut));
    return 0;
}

struct Figures {
    double open = 0, end = 0, peak = 0, before = 0;
    int paragraphs = -1;
    bool cut = false; // stopped at one of the viewer's limits
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One opening in a fresh process, in `folder`; `ok` turns false when it fails.
Figures openInProcess(const QString& folder, const QString& way, bool& ok) {
    QProcess one;
    one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    one.setWorkingDirectory(folder);
    one.start(QCoreApplication::applicationFilePath(), {u"--one"_qs, way});
    one.waitForFinished(-1);
    const QList<QByteArray> fields = one.readAllStandardOutput().trimmed().split(' ');
    if (one.exitCode() != 0 || fields.size() != 6) {
        ok = false;
        return {};
    }
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(),
            fields[3].toDouble(), fields[4].toInt(),    fields[5] == "1"};
}

int allCases(int rounds, const QStringList& picked) {
    std::printf("%d rounds each: median times; peak: the process's peak memory, and in brackets "
                "before opening\n\n",
                rounds);
    std::printf("%-27s %9s | %-32s | %-32s | %s\n", "", "", "viewer (read, decode, append)",
                "QPlainTextEdit::setPlainText", "");
    std::printf("%-27s %9s | %7s %7s %16s | %7s %7s %16s | %s\n", "Readme.txt", "bytes", "open ms",
                "end ms", "peak MB", "open ms", "end ms", "peak MB", "paragraphs");
    bool ok = true;
    for (const Case& c : cases()) {
        const auto named = [&c](const QString& p) {
            return QString::fromUtf8(c.name).startsWith(p);
        };
        if (!picked.isEmpty() && std::none_of(picked.begin(), picked.end(), named))
            continue;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Readme.txt")));
        qint64 bytes = 0;
        {
            const QByteArray readme = c.make();
            bytes = readme.size();
            if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(readme) != bytes)
                return 1;
            file.close();
        }
        QList<double> viewerOpen, viewerEnd, plainOpen, plainEnd;
        Figures viewer, plain;
        for (int round = 0; round < rounds; ++round) {
            viewer = openInProcess(dir.path(), u"viewer"_qs, ok);
            plain = openInProcess(dir.path(), u"plain"_qs, ok);
            viewerOpen << viewer.open;
            viewerEnd << viewer.end;
            plainOpen << plain.open;
            plainEnd << plain.end;
        }
        // The peaks hardly vary from one round to the next: the last round's stand.
        std::printf("%-27s %9lld | %7.0f %7.0f %7.0f (%5.0f) | %7.0f %7.0f %7.0f (%5.0f) | %d%s\n",
                    c.name, static_cast<long long>(bytes), median(viewerOpen), median(viewerEnd),
                    viewer.peak, viewer.before, median(plainOpen), median(plainEnd), plain.peak,
                    plain.before, viewer.paragraphs,
                    viewer.cut                              ? " (the viewer stops at its limit)"
                    : viewer.paragraphs == plain.paragraphs ? ""
                                                            : " (setPlainText: a different count)");
        std::fflush(stdout);
        ok = ok && (viewer.cut || viewer.paragraphs == plain.paragraphs);
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    Application::setUp();
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.first() == u"--one"_qs)
        return oneOpening(args[1]);
    const int rounds = args.isEmpty() ? 3 : qMax(1, args.first().toInt());
    return allCases(rounds, args.mid(1));
}
