// The thin layer under the game: the desktop entry the windows belong to, interval timers in
// virtual time, the error box and its catch-all.
#include "support/TestMain.h"

#include "platform/ErrorBox.h"
#include "platform/Sprite.h"
#include "platform/WindowFrame.h"
#include "platform/core/Failure.h"
#include "platform/core/IntervalTimer.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StopSignals.h"
#include "support/TestFiles.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <csignal>
#include <stdexcept>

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
        QTest::newRow("a link to a folder") << "link to a folder" << QString();
        QTest::newRow("nothing yet") << "missing" << QString();
        QTest::newRow("a file") << "file"
                                << "同じ名前のファイルがあります";
        QTest::newRow("a dangling link") << "dangling link"
                                         << "リンク先が見つかりません";
        QTest::newRow("a file above it") << "file above"
                                         << "上のフォルダーを作成できません";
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
        QCOMPARE(RegularFile::folderProblem(folder), reason);
        if (kind != "missing")
            QCOMPARE(TestFiles::kindOf(folder), before);
    }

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

    void enablingARunningTimerKeepsItsRhythm() {
        VirtualClock clock;
        IntervalTimer timer(100, true, nullptr, &clock);
        QList<qint64> ticks;
        connect(&timer, &IntervalTimer::tick, [&] { ticks << clock.now(); });
        clock.advance(150);
        timer.setEnabled(true); // already on: no fresh start
        clock.advance(100);
        QCOMPARE(ticks, (QList<qint64>{100, 200}));
    }

    void reenablingStartsTheIntervalAfresh() {
        VirtualClock clock;
        IntervalTimer timer(100, true, nullptr, &clock);
        QList<qint64> ticks;
        connect(&timer, &IntervalTimer::tick, [&] { ticks << clock.now(); });
        clock.advance(150);
        timer.setEnabled(false);
        clock.advance(100);
        QCOMPARE(ticks, (QList<qint64>{100}));
        timer.setEnabled(true);
        clock.advance(250);
        QCOMPARE(ticks, (QList<qint64>{100, 350, 450}));
    }

    void shortIntervalsArePaced() {
        VirtualClock clock;
        IntervalTimer fast(1, true, nullptr, &clock);
        int ticks = 0;
        connect(&fast, &IntervalTimer::tick, [&] { ++ticks; });
        clock.advance(160);
        QCOMPARE(ticks, 10);
    }

    void ticksComeInTimeOrderAndATickCanStopAnother() {
        VirtualClock clock;
        IntervalTimer slow(100, true, nullptr, &clock);
        IntervalTimer fast(30, true, nullptr, &clock);
        QStringList order;
        connect(&slow, &IntervalTimer::tick, [&] {
            order << QString("slow@%1").arg(clock.now());
            fast.setEnabled(false);
        });
        connect(&fast, &IntervalTimer::tick, [&] { order << QString("fast@%1").arg(clock.now()); });
        clock.advance(200);
        QCOMPARE(order, (QStringList{"fast@30", "fast@60", "fast@90", "slow@100", "slow@200"}));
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

    // Each stop signal reaches the GUI thread once, by its number, and leaves the process running.
    void stopSignalsArriveOnTheGuiThread() {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
        StopSignals stop;
        QSignalSpy spy(&stop, &StopSignals::received);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
            QVERIFY(std::raise(signal) == 0);
        QTRY_COMPARE(spy.count(), 4);
        QCOMPARE(spy[0][0].toInt(), SIGTERM);
        QCOMPARE(spy[1][0].toInt(), SIGINT);
        QCOMPARE(spy[2][0].toInt(), SIGHUP);
        QCOMPARE(spy[3][0].toInt(), SIGTERM);
    }

    // Started with a signal ignored (nohup), the game leaves it ignored; once the catcher goes,
    // the handlers it found are back.
    void stopSignalsKeepWhatTheyFound() {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        static int s_seen = 0;
        std::signal(SIGINT, [](int) { ++s_seen; });
        {
            StopSignals stop;
            QSignalSpy spy(&stop, &StopSignals::received);
            QVERIFY(!stop.catches(SIGHUP));
            QVERIFY(stop.catches(SIGTERM));
            QVERIFY(stop.catches(SIGINT));
            QVERIFY(std::raise(SIGHUP) == 0); // ignored: nothing happens
            QVERIFY(std::raise(SIGINT) == 0);
            QTRY_COMPARE(spy.count(), 1);
            QCOMPARE(s_seen, 0);
        }
        QVERIFY(std::raise(SIGINT) == 0);
        QCOMPARE(s_seen, 1);
        struct sigaction now = {};
        QVERIFY(::sigaction(SIGTERM, nullptr, &now) == 0);
        QVERIFY(now.sa_handler == SIG_DFL);
        QVERIFY(::sigaction(SIGHUP, nullptr, &now) == 0);
        QVERIFY(now.sa_handler == SIG_IGN);
        std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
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
        QTest::newRow("save failure") << "QSaveFile"
                                      << "Existing file %1 is not writable"
                                      << u"既存のファイル %1 は書き込み可能ではありません"_qs;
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
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(0, answer);
                return;
            }
            seen << QString("%1|%2|%3|%4")
                        .arg(box->windowTitle(), box->text())
                        .arg(box->icon() == QMessageBox::Critical)
                        .arg(handlerDone);
            box->accept();
            if (seen.size() < 2)
                QTimer::singleShot(0, answer);
        };
        QTimer::singleShot(0, answer);
        ErrorBox::report(QStringLiteral("一つ目"));
        ErrorBox::report(QStringLiteral("二つ目"));
        handlerDone = true;
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen, (QStringList{"ゲラポン|一つ目|1|1", "ゲラポン|二つ目|1|1"}));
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
        QStringList seen;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->text();
                box->accept();
            }
        });
        answer.start(0);
        ErrorBox::setHeld(held);
        ErrorBox::report(QStringLiteral("Best.dat を開けません"));
        ErrorBox::showPending();
        QCOMPARE(seen, held ? QStringList() : QStringList{"Best.dat を開けません"});
        QCOMPARE(ErrorBox::pending(), held ? QStringList{"Best.dat を開けません"} : QStringList());
        ErrorBox::setHeld(false);
        QTRY_COMPARE(seen, QStringList{"Best.dat を開けません"});
    }
};

GERAPON_TEST_MAIN(PlatformTest)
#include "tst_platform.moc"
