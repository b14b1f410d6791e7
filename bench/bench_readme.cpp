// How long a huge Readme (20 MB, 400,000 lines of Shift-JIS) takes to open in the viewer,
// against handing the same decoded text to QPlainTextEdit::setPlainText in one piece.
// Run by hand: bench_readme [lines] [bytes] [rounds]
#include "dialogs/ReadmeDialog.h"
#include "dialogs/ReadmeReader.h"
#include "platform/Application.h"
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::setUp();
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
            ReadmeReader::readFile(QStringLiteral("Readme.txt"),
                                   [&chars](const QString& line) { chars += line.size(); });
            readOnly << millis(t);
        }
        {
            // The viewer: read, decode and append line by line, then show it and let it paint.
            QElapsedTimer t;
            t.start();
            ReadmeDialog viewer;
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
