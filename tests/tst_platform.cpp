// The thin layer under the game: the desktop entry the windows belong to, interval timers in
// virtual and in real time, the error box and its catch-all.
#include "support/TestMain.h"

#include "platform/core/Failure.h"
#include "platform/core/IntervalTimer.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SystemPaths.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Sprite.h"
#include "platform/windowmanager/WindowFrame.h"
#include "support/ModalWatcher.h"
#include "support/TestFiles.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <map>
#include <memory>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QByteArray shippedBitmap() {
    QFile file(QStringLiteral(GERAPON_SOURCE_DIR "/data/Tame.bmp"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bitmap with a 32-bit header field replaced.
QByteArray withField(QByteArray bitmap, int offset, qint32 value) {
    qToLittleEndian(value, bitmap.data() + offset);
    return bitmap;
}

QByteArray writtenByQt() {
    QImage image(5, 3, QImage::Format_RGB888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Four by four pixels, black and white by turns: any blending shows as grey.
QImage checkerboard() {
    QImage checker(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return checker;
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // The folder the game plays in: a folder or a link to one will do; a file or a dangling link
    // in its place is named as such, and left as it was.
    void folderProblems_data() {
        QTest::addColumn<QString>("kind"); // what stands at the folder's name
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << QString();
        QTest::newRow("nothing yet") << "missing" << QString();
        QTest::newRow("a file") << "file"
                                << "同じ名前のファイルがあります";
#ifdef Q_OS_UNIX
        QTest::newRow("a link to a folder") << "link to a folder" << QString();
        QTest::newRow("a dangling link") << "dangling link"
                                         << "リンク先が見つかりません";
#endif
        QTest::newRow("a file above it") << "file above"
                                         << "上のフォルダーを作成できません";
        // The launcher found no home folder: nothing is made under the current one.
        QTest::newRow("no home folder")
            << "no home"
            << "ホームフォルダーがわかりません（HOME が設定されていません）";
    }
    void folderProblems() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.filePath("gerapon");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(folder));
        else if (kind == "link to a folder")
            QVERIFY(QDir().mkdir(dir.filePath("real")) &&
                    QFile::link(dir.filePath("real"), folder));
        else if (kind == "file")
            QVERIFY(TestFiles::write(folder, "mine"));
        else if (kind == "dangling link")
            QVERIFY(TestFiles::makeSpecial(folder, kind));
        else if (kind == "file above")
            QVERIFY(TestFiles::write(dir.filePath("share"), "mine"));
        if (kind == "file above")
            folder = dir.filePath("share/gerapon");
        const QString before = TestFiles::kindOf(folder);
        const QString top = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(top); });
        if (kind == "no home") {
            folder = "~/.local/share/gerapon";
            QVERIFY(QDir::setCurrent(dir.path()));
        }
        QCOMPARE(RegularFile::folderProblem(folder), reason);
        if (kind == "no home")
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList());
        else if (kind != "missing")
            QCOMPARE(TestFiles::kindOf(folder), before);
    }

#ifdef Q_OS_WIN
    // Where the user's state goes: %LOCALAPPDATA% when it is an absolute path, else the local
    // application data folder the system knows for the user, never one under the folder the
    // game was started from.
    void stateFolder_data() {
        QTest::addColumn<QByteArray>("localAppData"); // null: unset
        QTest::addColumn<QByteArray>("folder");       // null: the system's own folder
        QTest::newRow("absolute") << QByteArray("C:\\Users\\p\\AppData\\Local")
                                  << QByteArray("C:/Users/p/AppData/Local");
        QTest::newRow("relative") << QByteArray("state") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray();
        QTest::newRow("unset") << QByteArray() << QByteArray();
    }
    void stateFolder() {
        QFETCH(QByteArray, localAppData);
        QFETCH(QByteArray, folder);
        const QByteArray old = qgetenv("LOCALAPPDATA");
        const auto restore = qScopeGuard([&] { qputenv("LOCALAPPDATA", old); });
        if (localAppData.isNull())
            qunsetenv("LOCALAPPDATA");
        else
            qputenv("LOCALAPPDATA", localAppData);
        const QByteArray state = SystemPaths::stateHome();
        if (!folder.isNull()) {
            QCOMPARE(state, folder);
        } else {
            QVERIFY2(QDir::isAbsolutePath(QString::fromUtf8(state)), state.constData());
            QVERIFY2(!state.contains('\\'), state.constData());
            QCOMPARE(state, QByteArray(old).replace('\\', '/'));
        }
    }
#else
    // Where the user's state goes: $XDG_STATE_HOME when it is an absolute path; a relative one
    // is invalid and ignored, as an empty or missing one, for ~/.local/state: nothing lands
    // under whatever folder the game was started from. A HOME that is no absolute path is no
    // home either: the account's own home folder is.
    void stateFolder_data() {
        QTest::addColumn<QByteArray>("stateHome"); // null: unset
        QTest::addColumn<QByteArray>("home");      // null: unset
        QTest::addColumn<QByteArray>("folder");    // "<account>": the account's home folder
        QTest::newRow("absolute") << QByteArray("/srv/state") << QByteArray("/home/p")
                                  << QByteArray("/srv/state");
        QTest::newRow("relative") << QByteArray("state") << QByteArray("/home/p")
                                  << QByteArray("/home/p/.local/state");
        QTest::newRow("relative to here")
            << QByteArray("./state") << QByteArray("/home/p") << QByteArray("/home/p/.local/state");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/home/p")
                               << QByteArray("/home/p/.local/state");
        QTest::newRow("unset") << QByteArray() << QByteArray("/home/p")
                               << QByteArray("/home/p/.local/state");
        QTest::newRow("HOME relative")
            << QByteArray() << QByteArray("p") << QByteArray("<account>/.local/state");
        QTest::newRow("HOME unset")
            << QByteArray() << QByteArray() << QByteArray("<account>/.local/state");
    }
    void stateFolder() {
        QFETCH(QByteArray, stateHome);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, folder);
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        const QByteArray oldState = qgetenv("XDG_STATE_HOME"), oldHome = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            set("XDG_STATE_HOME", oldState);
            set("HOME", oldHome);
        });
        set("XDG_STATE_HOME", stateHome);
        set("HOME", home);
        const passwd* account = ::getpwuid(::geteuid());
        if (folder.startsWith("<account>")) {
            if (account == nullptr)
                QSKIP("this user has no account to take a home folder from");
            folder.replace("<account>", account->pw_dir);
        }
        QCOMPARE(SystemPaths::stateHome(), folder);
    }

#endif

    void windowsBelongToTheShippedDesktopEntry() {
        const QString id = QGuiApplication::desktopFileName();
        QCOMPARE(id, QStringLiteral("jp.gerapon.Gerapon"));
        const QString desktop = QStringLiteral(GERAPON_SOURCE_DIR "/desktop/");
        QVERIFY(QFile::exists(desktop + id + ".desktop.in"));
        QFile metainfo(desktop + id + ".metainfo.xml.in");
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QByteArray xml = metainfo.readAll();
        QVERIFY(xml.contains("<id>" + id.toUtf8() + "</id>"));
        QVERIFY(xml.contains("<launchable type=\"desktop-id\">" + id.toUtf8() + ".desktop<"));
    }

    // Every window carries the whole icon set the desktop entry installs, picture for picture.
    void windowIconIsTheDesktopSet() {
        const QIcon icon = QApplication::windowIcon();
        QList<QSize> sizes;
        for (int side : Application::kIconSizes)
            sizes << QSize(side, side);
        QCOMPARE(icon.availableSizes(), sizes);
        for (int side : Application::kIconSizes) {
            const QImage shipped(
                QStringLiteral(GERAPON_SOURCE_DIR
                               "/desktop/icons/hicolor/%1x%1/apps/jp.gerapon.Gerapon.png")
                    .arg(side));
            QVERIFY(!shipped.isNull());
            const QImage shown = icon.pixmap(QSize(side, side), 1.0).toImage();
            QCOMPARE(shown.size(), shipped.size());
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                     shipped.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // Interval timers in virtual time. `timers`: "NAME INTERVAL" each, all enabled at the start.
    // `steps`, in order: "+MS" lets MS milliseconds pass; "NAME on", "NAME off", "NAME asleep",
    // "NAME awake" set a flag; "NAME ticks: OTHER off" has NAME's ticks disable OTHER from then
    // on. `ticks`: every tick that came, as "NAME@MS".
    void intervalTimers_data() {
        QTest::addColumn<QStringList>("timers");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("ticks");
        QTest::newRow("enabling a running timer keeps its rhythm")
            << QStringList{"t 100"} << QStringList{"+150", "t on", "+100"}
            << QStringList{"t@100", "t@200"};
        QTest::newRow("enabling it again starts the interval afresh")
            << QStringList{"t 100"} << QStringList{"+150", "t off", "+100", "t on", "+250"}
            << QStringList{"t@100", "t@350", "t@450"};
        QStringList every16;
        for (int ms = 16; ms <= 160; ms += 16)
            every16 << QString("t@%1").arg(ms);
        QTest::newRow("1 ms is paced to 16 ms")
            << QStringList{"t 1"} << QStringList{"+160"} << every16;
        QTest::newRow("asleep, it keeps its beat but does not tick")
            << QStringList{"t 100"} << QStringList{"+150", "t asleep", "+100", "t awake", "+100"}
            << QStringList{"t@100", "t@300"};
        QTest::newRow("ticks come in time order, and a tick can stop another timer")
            << QStringList{"slow 100", "fast 30"} << QStringList{"slow ticks: fast off", "+200"}
            << QStringList{"fast@30", "fast@60", "fast@90", "slow@100", "slow@200"};
    }
    void intervalTimers() {
        QFETCH(QStringList, timers);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, ticks);
        VirtualClock clock;
        std::map<QString, std::unique_ptr<IntervalTimer>> named;
        QStringList seen;
        for (const QString& t : timers) {
            const QString name = t.section(' ', 0, 0);
            auto& timer = named[name] =
                std::make_unique<IntervalTimer>(t.section(' ', 1).toInt(), true, nullptr, &clock);
            connect(timer.get(), &IntervalTimer::tick,
                    [&seen, &clock, name] { seen << QString("%1@%2").arg(name).arg(clock.now()); });
        }
        for (const QString& step : steps) {
            if (step.startsWith('+')) {
                clock.advance(step.mid(1).toLongLong());
                continue;
            }
            const QStringList words = step.split(' ');
            IntervalTimer* timer = named.at(words[0].chopped(words[0].endsWith(':'))).get();
            if (words[1] == "ticks:") {
                IntervalTimer* other = named.at(words[2]).get();
                connect(timer, &IntervalTimer::tick, [other] { other->setEnabled(false); });
            } else if (words[1] == "on" || words[1] == "off") {
                timer->setEnabled(words[1] == "on");
            } else {
                timer->setAsleep(words[1] == "asleep");
            }
        }
        QCOMPARE(seen, ticks);
    }

    // The timers' real-time half: a 1 ms timer ticks no faster than every 16 ms, the tick the
    // game was balanced for, so that its n-th tick never comes before n x 16 ms. A busy machine
    // may make ticks late, never early: the bound cannot fail under load, and a timer left at
    // 1 ms gives its twenty ticks in a fraction of the time. The bound leaves 5 ms to the system,
    // whose timers and clock need not agree to the millisecond (Windows wakes a timer on its own
    // ticks, under Wine one came 1 ms before the clock said).
    void shortIntervalsArePacedInRealTime() {
        constexpr int kTicks = 20;
        IntervalTimer fast(1, false, nullptr);
        QEventLoop loop; // the game's own kind of loop, which sleeps only until the next timer
        QElapsedTimer since;
        int ticks = 0;
        qint64 lastTickMs = 0;
        connect(&fast, &IntervalTimer::tick, [&] {
            if (++ticks == kTicks) {
                lastTickMs = since.elapsed();
                loop.quit();
            }
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        since.start();
        fast.setEnabled(true);
        loop.exec();
        QCOMPARE(ticks, kTicks);
        QVERIFY2(lastTickMs >= qint64(kTicks) * 16 - 5,
                 qPrintable(QString("%1 ticks in %2 ms").arg(kTicks).arg(lastTickMs)));
    }

    void picturesScaleAsCrispBlocksOnDenseScreens() {
        const QImage checker = checkerboard();
        Sprite image;
        image.resize(4, 4);
        image.setPicture(QPixmap::fromImage(checker));
        QPixmap dense(8, 8);
        dense.setDevicePixelRatio(2);
        image.render(&dense);
        const QImage out = dense.toImage();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(out.pixel(x, y), checker.pixel(x / 2, y / 2));
    }

    // The X window manager gives its frame in device pixels; the window's geometry is in logical
    // ones, rounded as Qt rounds the frame it reports later.
    void frameInLogicalPixels_data() {
        QTest::addColumn<QMargins>("device");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QMargins>("logical");
        const QMargins openbox(1, 22, 1, 4);
        QTest::newRow("100 %") << openbox << 1.0 << openbox;
        QTest::newRow("125 %") << openbox << 1.25 << QMargins(1, 18, 1, 3);
        QTest::newRow("150 %") << QMargins(3, 30, 3, 3) << 1.5 << QMargins(2, 20, 2, 2);
        QTest::newRow("200 %, a half rounds up") << openbox << 2.0 << QMargins(1, 11, 1, 2);
        QTest::newRow("200 %, a frame drawn for it")
            << QMargins(2, 46, 2, 8) << 2.0 << QMargins(1, 23, 1, 4);
        QTest::newRow("no ratio known") << openbox << 0.0 << openbox;
    }
    void frameInLogicalPixels() {
        QFETCH(QMargins, device);
        QFETCH(qreal, ratio);
        QFETCH(QMargins, logical);
        QCOMPARE(WindowFrame::logical(device, ratio), logical);
    }

    // Qt's own texts come in Japanese whatever the system's language.
    void qtTextsAreJapanese_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("text view's menu") << "QWidgetTextControl"
                                          << "&Copy" << u"コピー(&C)"_qs;
        QTest::newRow("select all") << "QWidgetTextControl"
                                    << "Select All" << u"すべてを選択"_qs;
    }
    void qtTextsAreJapanese() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), japanese);
    }

    void stretchedPictureKeepsWholePixels() {
        // At a scale of 1.5 every drawn pixel is one of the picture's own colours: nothing blurred.
        const QImage checker = checkerboard();
        Sprite icon;
        icon.resize(5, 5);
        icon.setStretched(true);
        icon.setPicture(QPixmap::fromImage(checker));
        QPixmap dense(8, 8);
        dense.setDevicePixelRatio(1.5);
        dense.fill(Qt::red);
        icon.render(&dense);
        const QImage out = dense.toImage();
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                QVERIFY2(out.pixel(x, y) == qRgb(0, 0, 0) || out.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
    }

    // A picture is decoded only when the file holds all the pixels its headers promise; else
    // the control keeps what it shows.
    void bitmapsAreHeldToTheirHeaders_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size"); // empty: refused
        const QByteArray shipped = shippedBitmap();
        const QByteArray qt = writtenByQt();
        QVERIFY(shipped.size() > 1078 && qt.size() > 54);
        QTest::newRow("shipped") << shipped << QSize(97, 102);
        QTest::newRow("one byte short") << shipped.chopped(1) << QSize();
        QTest::newRow("headers and colours only") << shipped.first(1078) << QSize();
        QTest::newRow("a byte to spare") << shipped + '\0' << QSize(97, 102);
        QTest::newRow("rows top-down") << withField(shipped, 22, -102) << QSize(97, 102);
        QTest::newRow("rows top-down, short") << withField(shipped, 22, -102).chopped(1) << QSize();
        QTest::newRow("60000 x 60000 claimed")
            << withField(withField(shipped, 18, 60000), 22, 60000) << QSize();
        QTest::newRow("larger than any file")
            << withField(withField(shipped, 18, 0x7fffffff), 22, 0x7fffffff) << QSize();
        QTest::newRow("24 bits") << qt << QSize(5, 3);
        QTest::newRow("24 bits, short") << qt.chopped(1) << QSize();
        QTest::newRow("no width") << withField(shipped, 18, 0) << QSize();
    }
    void bitmapsAreHeldToTheirHeaders() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath("Tame.bmp");
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        Sprite sprite;
        const QPixmap before(1, 1);
        sprite.setPicture(before);
        try {
            sprite.loadFromFile(name);
            QVERIFY2(size.isValid(), "a broken picture was taken");
            QCOMPARE(sprite.picture().size(), size);
        } catch (const Failure& e) {
            QVERIFY2(!size.isValid(), qPrintable(e.message()));
            QCOMPARE(e.message(),
                     "画像 " + name + " を読み込めません: 正しいビットマップではありません");
            QCOMPARE(sprite.picture().cacheKey(), before.cacheKey());
        }
    }

    void guardedReportsWhatLeavesTheHandler_data() {
        QTest::addColumn<bool>("failure");
        QTest::newRow("game failure") << true;
        QTest::newRow("other exception") << false;
    }
    void guardedReportsWhatLeavesTheHandler() {
        QFETCH(bool, failure);
        QStringList messages;
        ErrorBox::setSink([&](const QString& m) { messages << m; });
        ErrorBox::guarded([&] {
            if (failure)
                throw Failure(QStringLiteral("Best.dat を開けません"));
            throw std::runtime_error("out of range");
        });
        ErrorBox::setSink({});
        QCOMPARE(messages, QStringList{failure ? "Best.dat を開けません" : "out of range"});
    }

    void boxesOpenAfterTheHandlerOneAtATime() {
        QStringList seen;
        bool handlerDone = false;
        // Each box is read and closed as it opens; a box opened inside the handler would be
        // seen before handlerDone is set.
        ModalWatcher boxes([&](QWidget* box) {
            seen << QString("%1|%2").arg(ModalWatcher::read(box).text).arg(handlerDone);
            ModalWatcher::close(box);
        });
        ErrorBox::report(QStringLiteral("一つ目"));
        ErrorBox::report(QStringLiteral("二つ目"));
        handlerDone = true;
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, (QStringList{"一つ目|1", "二つ目|1"}));
        for (const ModalWatcher::Shown& box : boxes.seen) {
            QCOMPARE(box.caption, QString("ゲラポン"));
            QCOMPARE(box.icon, QMessageBox::Critical);
        }
    }

    // A window being created opens its boxes at once, unless they are held: then they still
    // wait for the hold to end.
    void pendingBoxesOpenAtOnceUnlessHeld_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("not held") << false;
        QTest::newRow("held") << true;
    }
    void pendingBoxesOpenAtOnceUnlessHeld() {
        QFETCH(bool, held);
        ModalWatcher boxes;
        ErrorBox::setHeld(held);
        ErrorBox::report(QStringLiteral("Best.dat を開けません"));
        ErrorBox::showPending();
        QCOMPARE(boxes.texts(), held ? QStringList() : QStringList{"Best.dat を開けません"});
        QCOMPARE(ErrorBox::pending(), held ? QStringList{"Best.dat を開けません"} : QStringList());
        ErrorBox::setHeld(false);
        QTRY_COMPARE(boxes.texts(), QStringList{"Best.dat を開けません"});
    }

    // A box's sentence stands on one line as far as a box may be wide; a longer message is
    // broken only between phrases (after 、 and 。, at a space, before a bracket; a path too long
    // for a line after a slash), never inside a word, and Qt wraps none of its lines again.
    void boxesBreakOnlyBetweenPhrases_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("oneLine");
        const QString folder = "/home/player/ゲーム/ゲラポン";
        QTest::newRow("a question") << "本当に初期化しますか？" << true;
        QTest::newRow("a sentence")
            << folder + "/Best.dat を開けません: 同じ名前のフォルダーがあります" << true;
        QTest::newRow("two long sentences")
            << folder +
                   "/とても長い名前のフォルダー/その中のさらに長い名前のフォルダー/gerapon.lock "
                   "を開けません: 通常のファイルではありません\n"
                   "ゲラポンはこのまま起動しますが、このフォルダーで二つ目が起動するのを防げません"
                   "。"
            << false;
        QTest::newRow("a path longer than a box")
            << "/" + QString("とても長い名前のフォルダー/").repeated(8) +
                   "Best.dat を開けません: アクセスが拒否されました"
            << false;
        QTest::newRow("a long sentence with no space")
            << "記録が" + QString("とても長い名前のフォルダーの中で、").repeated(6) + "遊べます。"
            << false;
    }
    void boxesBreakOnlyBetweenPhrases() {
        QFETCH(QString, message);
        QFETCH(bool, oneLine);
        QString shown;
        int labelWidth = 0, widestLine = 0, boxWidth = 0;
        ModalWatcher boxes([&](QWidget* box) {
            shown = ModalWatcher::read(box).text;
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            labelWidth = label->width();
            for (const QString& line : shown.split('\n'))
                widestLine = qMax(widestLine, label->fontMetrics().horizontalAdvance(line));
            boxWidth = box->frameGeometry().width();
            ModalWatcher::close(box);
        });
        ErrorBox::report(message);
        QTRY_VERIFY(!shown.isEmpty());

        QCOMPARE(shown.count('\n') == message.count('\n'), oneLine);
        QVERIFY2(labelWidth >= widestLine,
                 qPrintable(QString("%1 < %2").arg(labelWidth).arg(widestLine)));
        QVERIFY(boxWidth <= QGuiApplication::primaryScreen()->availableGeometry().width());
        // The same characters, a line break only where a phrase ends (taking a space's place).
        const QString allowedBefore = "、。/";
        qsizetype at = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QVERIFY2(at < message.size(), qPrintable(shown));
            if (shown[i] == '\n' && message[at] != '\n') {
                const bool phraseEnds = message[at] == ' ' || message[at] == u'（' ||
                                        allowedBefore.contains(shown[i - 1]);
                QVERIFY2(phraseEnds, qPrintable("broken inside a word: " + shown));
                if (message[at] == ' ')
                    ++at;
                continue;
            }
            QCOMPARE(shown[i], message[at]);
            ++at;
        }
        QCOMPARE(at, message.size());
    }
};

GERAPON_TEST_MAIN(PlatformTest)
#include "tst_platform.moc"
