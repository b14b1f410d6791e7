// The help dialogs: reading the Readme line by line, the viewer, the About box, and both opened
// from the main window's help menu while the game goes on behind them.
#include "support/Glyphs.h"
#include "support/ModalWatcher.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ReadmeDialog.h"
#include "dialogs/ReadmeReader.h"
#include "platform/core/Failure.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Sprite.h"
#include "support/VirtualClock.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

QByteArray sjis(const QString& text) {
    return TestFiles::inShiftJis(text);
}

QStringList viewerLines(const ReadmeDialog& viewer) {
    const auto* view = viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"));
    QStringList lines;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// A file that fails to read once `limit` bytes have been served.
class FailingFile : public QFile {
public:
    FailingFile(const QString& name, qint64 limit) : QFile(name), m_left(limit) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_left == 0) {
            setErrorString(QStringLiteral("I/O error"));
            return -1;
        }
        const qint64 got = QFile::readData(data, qMin(maxSize, m_left));
        if (got > 0)
            m_left -= got;
        return got;
    }

private:
    qint64 m_left;
};

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_errors;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        ErrorBox::setSink([this](const QString& message) { m_errors << message; });
    }
    void init() {
        m_errors.clear();
        QFile::remove(QStringLiteral("Readme.txt"));
    }
    void cleanupTestCase() { ErrorBox::setSink({}); }

    void readerSplitsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QString longLine(300000, QChar(u'あ'));
        const QString repl(QChar::ReplacementCharacter);

        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("CR LF") << sjis(u"一行目\r\n二行目\r\n"_qs)
                               << QStringList{"一行目", "二行目"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
        QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF only stays in the line")
            << sjis(u"上\n下\n"_qs) << QStringList{u"上\n下\n"_qs};
        QTest::newRow("Ctrl-Z in the middle")
            << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b"};
        QTest::newRow("Ctrl-Z after a line end") << QByteArray("a\r\n\x1a") << QStringList{"a"};
        QTest::newRow("no final line end") << sjis(u"一\r\n二"_qs) << QStringList{"一", "二"};
        QTest::newRow("very long line")
            << sjis(longLine + u"\r\nend"_qs) << QStringList{longLine, "end"};
        QTest::newRow("code page 932 only characters")
            << QByteArray("\x87\x40\x81\x60\xca\xde\xb0\x5c") << QStringList{u"①～ﾊﾞｰ\\"_qs};
        // Bytes below 0x80 are themselves, as on Japanese Windows, wherever they stand; line ends
        // and Ctrl-Z keep their own rules.
        QByteArray controls;
        QString controlText;
        for (int c = 0; c < 0x80; ++c)
            if (c != '\r' && c != 26) {
                controls += char(c);
                controlText += QChar(char16_t(c));
            }
        QTest::newRow("every byte below 0x80") << controls << QStringList{controlText};
        QTest::newRow("0x1C and 0x7F after a double-byte character")
            << QByteArray("\x82\xa0\x1c\x82\xa0\x7f\x82\xa0")
            << QStringList{u"あ\u001cあ\u007fあ"_qs};
        QTest::newRow("0x1C and 0x7F after a lone lead byte")
            << QByteArray("\x81\x1c\x81\x7f")
            << QStringList{repl + u"\u001c"_qs + repl + u"\u007f"_qs};
        QTest::newRow("0x7F between double-byte characters keeps both")
            << QByteArray("\x88\x9f\x7f\x88\x9f") << QStringList{u"亜\u007f亜"_qs};
        // 0x80 is no character of its own, but a second byte like any other.
        QTest::newRow("a lone 0x80") << QByteArray("a\x80z") << QStringList{"a" + repl + "z"};
        QTest::newRow("0x83 0x80") << QByteArray("\x83\x80") << QStringList{u"ム"_qs};
        QTest::newRow("invalid Shift-JIS keeps the rest of the line")
            << QByteArray("a\xff"
                          "b\x81 c\r\n\x82\r\nd")
            << QStringList{"a" + repl + "b" + repl + " c", repl, "d"};
    }
    void readerSplitsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), bytes));
        // Small reads put line ends and double-byte characters across read boundaries.
        for (const qint64 chunk : {qint64(1), qint64(3), ReadmeReader::kChunkBytes}) {
            QFile file(QStringLiteral("Readme.txt"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QStringList got;
            ReadmeReader::readLines(
                file, QStringLiteral("Readme.txt"), [&got](const QString& line) { got << line; },
                chunk);
            QCOMPARE(got, lines);
        }
    }

    void readFailurePartWayKeepsFinishedLines() {
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), sjis(u"一\r\n二\r\n三\r\n"_qs)));
        // "一" CR LF is 4 bytes; the failure comes inside "二" before its line end.
        FailingFile file(QStringLiteral("Readme.txt"), 6);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QStringList got;
        try {
            ReadmeReader::readLines(
                file, QStringLiteral("Readme.txt"), [&got](const QString& line) { got << line; },
                2);
            QFAIL("the read failure went unnoticed");
        } catch (const Failure& e) {
            QVERIFY2(e.message().startsWith(QDir::current().filePath("Readme.txt") +
                                            QStringLiteral(" を読み込めません")),
                     qPrintable(e.message()));
        }
        QCOMPARE(got, QStringList{"一"});
    }

    // A line longer than asked for is given up as soon as that is known: a file without line
    // ends is not read whole. The lines before it are passed on.
    void aLineTooLongIsNotReadToItsEnd() {
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"),
                                 QByteArray("first\r\n").append(QByteArray(1'000'000, 'a'))));
        // Fails any read past 200 KB.
        FailingFile file(QStringLiteral("Readme.txt"), 200'000);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QStringList got;
        QVERIFY_THROWS_EXCEPTION(ReadmeReader::LineTooLong,
                                 ReadmeReader::readLines(
                                     file, QStringLiteral("Readme.txt"),
                                     [&got](const QString& line) { got << line; },
                                     ReadmeReader::kChunkBytes, 100'000));
        QCOMPARE(got, QStringList{"first"});
    }

    void viewerShowsLinesAsPlainTextBelowAnEmptyLine() {
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"),
                                 sjis(u"遊び方\r\n<b>太字</b>\r\n<img src=x>\r\n上\n下"_qs)));
        ReadmeDialog viewer;
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(viewerLines(viewer),
                 (QStringList{"", "遊び方", "<b>太字</b>", "<img src=x>", u"上\u2028下"_qs}));
        const auto* view = viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"));
        QCOMPARE(view->toPlainText(), u"\n遊び方\n<b>太字</b>\n<img src=x>\n上\n下"_qs);
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void viewerOpensWithItsEmptyLineWhenTheFileCannotBeOpened_data() {
        QTest::addColumn<QString>("kind"); // empty: the file is missing
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString()
                                 << u"Readme.txt を開けません: ファイルが見つかりません"_qs;
        QTest::newRow("a folder") << "folder"
                                  << u"Readme.txt を開けません: 同じ名前のフォルダーがあります"_qs;
        // Neither may hold the viewer up: a FIFO waits for a writer, a device never ends.
        QTest::newRow("a FIFO") << "fifo"
                                << u"Readme.txt を開けません: 通常のファイルではありません"_qs;
        QTest::newRow("a link to a device")
            << "device" << u"Readme.txt を開けません: 通常のファイルではありません"_qs;
    }
    void viewerOpensWithItsEmptyLineWhenTheFileCannotBeOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        if (!kind.isEmpty() && !TestFiles::systemHas(kind))
            QSKIP("this system has no such file");
        if (!kind.isEmpty())
            QVERIFY(TestFiles::makeSpecial(QStringLiteral("Readme.txt"), kind));
        const QString before = TestFiles::kindOf(QStringLiteral("Readme.txt"));
        ReadmeDialog viewer;
        QCOMPARE(TestFiles::kindOf(QStringLiteral("Readme.txt")), before);
        QFile::remove(QStringLiteral("Readme.txt"));
        QDir().rmdir(QStringLiteral("Readme.txt"));
        // The box names the folder the game looked in, not just the file.
        QCOMPARE(m_errors, QStringList{QDir::current().filePath(message)});
        QCOMPARE(viewerLines(viewer), QStringList{""});
    }

    // Every line of the file is one paragraph of the view, however long, and only the view wraps
    // it; a Readme of ordinary lines is shown whole, and so is a line as long as the viewer shows
    // (as many lines and characters as it shows: below, where one more is refused). A file whose
    // lines end in LF alone is one line holding its line feeds, each a place where the view wraps.
    void viewerShowsTheReadmeWhole_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qsizetype>("paragraphs"); // with the view's empty first line
        const QByteArray ordinary =
            sjis(u"ゲラポンの遊び方: ためを押して離すと、玉が壁を越えて飛ぶ。"_qs);
        const qsizetype longest = ReadmeDialog::kMaxLineChars;
        const qsizetype run = ReadmeDialog::kMaxRunChars;
        QTest::newRow("a line of 1,501 characters")
            << QByteArray("a ").repeated(750).append("a") << qsizetype(2);
        QTest::newRow("71,740 bytes of ordinary lines")
            << (ordinary + "\r\n").repeated(71740 / (ordinary.size() + 2) + 1).left(71740)
            << 71740 / (ordinary.size() + 2) + 2;
        QTest::newRow("over 71,740 bytes of lines ending in LF alone")
            << (ordinary + "\n").repeated(71740 / (ordinary.size() + 1) + 1) << qsizetype(2);
        QTest::newRow("as many letters in a row as the view wraps")
            << QByteArray("a").repeated(run) << qsizetype(2);
        QTest::newRow("lines of as many letters in a row, ending in LF alone")
            << QByteArray("a").repeated(run).append('\n').repeated(3) << qsizetype(2);
        QTest::newRow("a line of as many characters as a line may hold")
            << QByteArray("a ").repeated(longest / 2) << qsizetype(2);
        QTest::newRow("a line of as many LFs as a line may hold")
            << QByteArray("\n").repeated(longest) << qsizetype(2);
    }
    void viewerShowsTheReadmeWhole() {
        QFETCH(QByteArray, file);
        QFETCH(qsizetype, paragraphs);
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), file));
        ReadmeDialog viewer;
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
        const auto* view = viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"));
        QCOMPARE(view->blockCount(), paragraphs);
        // Every line as it reads, CR LF and CR ending lines, LF breaking them on screen.
        QString text = TestFiles::fromShiftJis(file);
        const bool lastLineEnded = text.endsWith('\r') || text.endsWith("\r\n");
        text.replace("\r\n", "\n").replace('\r', '\n');
        if (lastLineEnded)
            text.chop(1); // a line end after the last line starts no other
        QCOMPARE(view->toPlainText(), "\n" + text);
    }

    // A line wraps on screen only: copied, it comes back as the file has it, with no line break
    // the file does not have.
    void copyGivesTheFilesOwnLines() {
        const QString longLine = QString(u"あいうえお Best.dat "_qs).repeated(100).left(1501);
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"),
                                 sjis(u"一行目\r\n"_qs + longLine + u"\r\n上\n下"_qs)));
        ReadmeDialog viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* view = viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"));
        const QTextBlock wrapped = view->document()->findBlockByNumber(2);
        QCOMPARE(wrapped.text(), longLine);
        QVERIFY(wrapped.layout()->lineCount() > 10); // wrapped by the view, one paragraph
        view->selectAll();
        view->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"\n一行目\n"_qs + longLine + u"\n上\n下"_qs);
    }

    // Past one of its limits the viewer stops reading: the lines before stay, as many as it
    // shows, and the box says which limit the Readme met.
    void viewerStopsAtItsLimits_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qsizetype>("paragraphs");
        QTest::addColumn<QString>("lastParagraph");
        QTest::addColumn<QString>("reason");
        const qsizetype longest = ReadmeDialog::kMaxLineChars;
        const qsizetype run = ReadmeDialog::kMaxRunChars;
        const QString runTooLong = u"空白も改行もない部分が長すぎます（65,536 文字まで）"_qs;
        QTest::newRow("one line too many")
            << QByteArray("\r\n").repeated(ReadmeDialog::kMaxLines + 1)
            << ReadmeDialog::kMaxLines + 1 << QString() << u"行が多すぎます（500,000 行まで）"_qs;
        QTest::newRow("a letter too many in a row")
            << QByteArray("first\r\n").append(QByteArray("a").repeated(run + 1)).append("\r\nlast")
            << qsizetype(2) << u"first"_qs << runTooLong;
        QTest::newRow("a line without an end, far too long")
            << QByteArray("first\r\n").append(QByteArray(50'000'000, 'a')) << qsizetype(2)
            << u"first"_qs << runTooLong;
        // Of a line that goes past a limit, what stands before the line feed ahead of it shows.
        QTest::newRow("a letter too many in a row, after lines ending in LF alone")
            << QByteArray("first\r\nan LF line\nanother\n")
                   .append(QByteArray("a").repeated(run + 1))
            << qsizetype(3) << u"an LF line\u2028another"_qs << runTooLong;
        QTest::newRow("a character too many in a line of LF lines")
            << QByteArray("first\r\n").append(QByteArray("abc\n").repeated(longest / 4 + 1))
            << qsizetype(3) << QString("abc\u2028").repeated(longest / 4 - 1) + "abc"
            << u"長すぎる行があります（1 行 524,288 文字まで）"_qs;
        QTest::newRow("a file of LF lines without an end, far too long")
            << QByteArray("abc\n").repeated(10'000'000) << qsizetype(2)
            << QString("abc\u2028").repeated(longest / 4 - 1) + "abc"
            << u"長すぎる行があります（1 行 524,288 文字まで）"_qs;
        QTest::newRow("a character too many")
            << QByteArray("b ")
                       .repeated(longest / 2)
                       .append('\r')
                       .repeated(ReadmeDialog::kMaxChars / longest) +
                   "c"
            << ReadmeDialog::kMaxChars / longest + 1 << QString("b ").repeated(longest / 2)
            << u"文字が多すぎます（16,777,216 文字まで）"_qs;
    }
    void viewerStopsAtItsLimits() {
        QFETCH(QByteArray, file);
        QFETCH(qsizetype, paragraphs);
        QFETCH(QString, lastParagraph);
        QFETCH(QString, reason);
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), file));
        ReadmeDialog viewer;
        QCOMPARE(m_errors,
                 QStringList{QDir::current().filePath(u"Readme.txt を最後まで表示できません: "_qs) +
                             reason});
        const auto* view = viewer.findChild<QPlainTextEdit*>(QStringLiteral("textView"));
        QCOMPARE(view->blockCount(), paragraphs);
        QCOMPARE(view->document()->lastBlock().text(), lastParagraph);
    }

    void openingTheViewerAgainReadsTheFileAfresh() {
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), sjis(u"初版"_qs)));
        ReadmeDialog first;
        QVERIFY(TestFiles::write(QStringLiteral("Readme.txt"), sjis(u"改訂版\r\n追記"_qs)));
        ReadmeDialog second;
        QCOMPARE(viewerLines(first), (QStringList{"", "初版"}));
        QCOMPARE(viewerLines(second), (QStringList{"", "改訂版", "追記"}));
    }

    void aboutBoxShowsIconNameAndNotice() {
        AboutDialog box;
        const auto* icon = box.findChild<Sprite*>(QStringLiteral("icon"));
        QVERIFY(!icon->picture().isNull());
        QCOMPARE(icon->picture().size(), QSize(32, 32)); // the 32 x 32 picture, not the set
        QVERIFY(icon->isStretched());
        QCOMPARE(icon->size(), QSize(33, 33));
        // Both labels fit inside the box beside the icon (their texts are in the list of shown
        // texts).
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            QVERIFY2(box.rect().contains(label->geometry()), qPrintable(label->objectName()));
            QVERIFY(!label->text().isEmpty());
        }
    }

    // The shipped Readme: Shift-JIS with CR LF line ends, every character decoded and drawable.
    void shippedReadmeReadsAsJapanese() {
        QStringList lines;
        ReadmeReader::readFile(QStringLiteral(GERAPON_SOURCE_DIR "/data/Readme.txt"),
                               [&lines](const QString& line) { lines << line; });
        QVERIFY(lines.size() > 50);
        const QString text = lines.join(QChar(u' '));
        QVERIFY(!text.contains(QLatin1Char('\n'))); // a LF-only file would be one long line
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        for (const QString& topic :
             {u"遊び方"_qs, u"ため"_qs, u"壁"_qs, u"地面"_qs, u"最高記録初期化"_qs, u"Best.dat"_qs,
              u"gerapon.ini"_qs, u"gerapon.lock"_qs, u".local/state/gerapon"_qs})
            QVERIFY2(text.contains(topic), qPrintable(topic));
        ReadmeDialog viewer;
        AboutDialog box;
        QString shown = text + viewer.windowTitle() + box.windowTitle();
        for (const QLabel* label : box.findChildren<QLabel*>())
            shown += label->text();
        QCOMPARE(Glyphs::missing(shown, viewer.findChild<QPlainTextEdit*>()->font()), QString());
    }

    void dialogsAreFixedAndCentredOnTheScreen_data() {
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QSize>("clientSize");
        QTest::newRow("Readme viewer") << true << QSize(531, 365);
        QTest::newRow("About box") << false << QSize(188, 68);
    }
    void dialogsAreFixedAndCentredOnTheScreen() {
        QFETCH(bool, viewer);
        QFETCH(QSize, clientSize);
        // An owner far from the middle, so that centring over it would show.
        QWidget owner;
        owner.setGeometry(0, 0, 300, 200);
        owner.show();
        std::unique_ptr<QDialog> dialog;
        if (viewer)
            dialog = std::make_unique<ReadmeDialog>(&owner);
        else
            dialog = std::make_unique<AboutDialog>(&owner);
        dialog->show();
        QCOMPARE(dialog->size(), clientSize);
        QCOMPARE(dialog->minimumSize(), clientSize);
        QCOMPARE(dialog->maximumSize(), clientSize);
        QVERIFY(!(dialog->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QRect screen = dialog->screen()->geometry();
        const QSize outer = dialog->frameGeometry().size();
        QCOMPARE(dialog->frameGeometry().topLeft(),
                 QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                        screen.y() + (screen.height() - outer.height()) / 2));
    }

    // OK is the only button: Escape leaves the dialog open, Enter presses OK.
    void escapeDoesNothingAndEnterPressesOk_data() {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("Readme viewer") << true;
        QTest::newRow("About box") << false;
    }
    void escapeDoesNothingAndEnterPressesOk() {
        QFETCH(bool, viewer);
        std::unique_ptr<QDialog> dialog;
        if (viewer)
            dialog = std::make_unique<ReadmeDialog>();
        else
            dialog = std::make_unique<AboutDialog>();
        bool openAfterEscape = false;
        ModalWatcher keys([&openAfterEscape](QWidget* modal) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::keyClick(modal, Qt::Key_Escape);
            QApplication::processEvents();
            openAfterEscape = modal->isVisible();
            QTest::keyClick(focus, Qt::Key_Return);
        });
        QTimer::singleShot(2000, dialog.get(), [&dialog] { dialog->done(-1); });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QVERIFY(openAfterEscape);
    }

    // The help menu opens the dialog modally, owned by the main window; the game's timers keep
    // running behind it, so a ball in flight still ends the attempt while the dialog is open.
    void helpMenuDialogLetsTheAttemptEndBehindIt_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("About box") << "aboutAction"
                                   << "AboutDialog";
        QTest::newRow("Readme viewer") << "readmeAction"
                                       << "ReadmeDialog";
    }
    void helpMenuDialogLetsTheAttemptEndBehindIt() {
        QFETCH(QString, action);
        QFETCH(QString, dialogName);
        const QDir data(QStringLiteral(GERAPON_SOURCE_DIR "/data"));
        for (const QString& name : data.entryList(QDir::Files)) {
            QFile::remove(name);
            QVERIFY(QFile::copy(data.filePath(name), name));
        }

        VirtualClock clock;
        MainWindow form(&clock);
        auto* charge = form.findChild<QPushButton*>(QStringLiteral("chargeButton"));
        auto* retry = form.findChild<QPushButton*>(QStringLiteral("retryButton"));
        auto* ball = form.findChild<QWidget*>(QStringLiteral("ball"));
        QTest::mousePress(charge, Qt::LeftButton);
        QTest::mouseRelease(charge, Qt::LeftButton);
        QVERIFY(clock.advanceUntil([ball] { return !ball->isHidden(); }, 2000));
        QVERIFY(retry->isHidden());

        bool seenOpen = false;
        bool endedWhileOpen = false;
        ModalWatcher watcher([&](QWidget* dialog) {
            seenOpen = dialog->objectName() == dialogName && dialog->parent() == &form;
            endedWhileOpen = clock.advanceUntil([retry] { return !retry->isHidden(); }, 5000);
            endedWhileOpen = endedWhileOpen && QApplication::activeModalWidget() == dialog;
            ModalWatcher::close(dialog);
        });
        form.findChild<QAction*>(action)->trigger();

        QVERIFY(seenOpen);
        QVERIFY(endedWhileOpen);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
        // Closed means gone: nothing of the dialog stays behind with the main window.
        QVERIFY(form.findChildren<QDialog*>().isEmpty());
    }
};

GERAPON_TEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
