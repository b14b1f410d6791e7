// How long a huge Readme (20 MB, 400,000 lines of Shift-JIS) takes to open in the viewer,
// against handing the same decoded text to QPlainTextEdit::setPlainText in one piece.
// Run by hand: bench_readme [lines] [bytes]
#include "dialogs/Unit3.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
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
        const qint64 target = average / 2 + (i * 7919) % (average + 1);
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
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 400000;
    const qint64 bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 20000000;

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

    // The viewer: read, decode and append line by line, then show it and let it paint.
    QElapsedTimer t;
    t.start();
    TOKBottomDlg1 viewer;
    const double create = millis(t);
    viewer.show();
    QApplication::processEvents();
    const double viewerTotal = millis(t);
    const int viewerBlocks =
        viewer.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"))->blockCount();
    viewer.hide();

    // The same text already decoded, set in one call on a view of the same size.
    QPlainTextEdit plain;
    plain.setFont(viewer.font());
    plain.resize(531, 324);
    plain.setUndoRedoEnabled(false);
    plain.setReadOnly(true);
    t.restart();
    plain.setPlainText(decoded);
    const double set = millis(t);
    plain.show();
    QApplication::processEvents();
    const double plainTotal = millis(t);

    std::printf("viewer FormCreate (read+decode+append): %8.1f ms, shown %8.1f ms, %d lines\n",
                create, viewerTotal, viewerBlocks);
    std::printf("QPlainTextEdit::setPlainText:           %8.1f ms, shown %8.1f ms, %d lines\n", set,
                plainTotal, plain.blockCount());
    std::printf("ratio viewer / setPlainText: %.2f (creation), %.2f (until shown)\n", create / set,
                viewerTotal / plainTotal);
    return viewerBlocks == plain.blockCount() ? 0 : 1;
}
