// The main window: the pieces placed from the game, the mouse and the menu wired to its rules,
// pictures read from the current directory, and the reset box.
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "placement/IniFile.h"
#include "placement/IniLocation.h"
#include "placement/PlacementKeeper.h"
#include "platform/core/IntervalTimer.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Sprite.h"
#include "support/ModalWatcher.h"
#include "support/Player.h"
#include "support/TestFiles.h"
#include "support/VirtualClock.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>

using TestFiles::record;

namespace {

const QStringList kPoses{"Nage1.bmp", "Nage2.bmp",  "Nage3.bmp", "Tame.bmp",
                         "Seiko.bmp", "Sippai.bmp", "Oyaji.bmp", "Die.bmp"};

// Closes each box as it opens, noting in `seen` its message and whether the gauge was still
// growing then.
ModalWatcher::Handler noteGauge(const IntervalTimer* gauge, QStringList& seen) {
    return [gauge, &seen](QWidget* box) {
        seen << ModalWatcher::read(box).text +
                    (gauge->isEnabled() ? " | gauge growing" : " | gauge stopped");
        ModalWatcher::close(box);
    };
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    VirtualClock m_clock;
    std::unique_ptr<MainWindow> m_form;
    QStringList m_errors;

    // A fresh window in a scratch folder holding the pose pictures and, unless it is null, a
    // Best.dat with `best`; its timers tick in virtual time unless `realTime`.
    void start(const QByteArray& best = record(0), bool realTime = false) {
        m_form.reset();
        m_clock = VirtualClock();
        m_errors.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        for (const QString& pose : kPoses)
            QVERIFY(QFile::copy(QStringLiteral(GERAPON_SOURCE_DIR "/data/") + pose,
                                m_dir->filePath(pose)));
        QDir::setCurrent(m_dir->path());
        if (!best.isNull())
            QVERIFY(TestFiles::write("Best.dat", best));
        m_form = std::make_unique<MainWindow>(realTime ? nullptr : &m_clock);
    }

    QWidget* control(const char* name) { return m_form->findChild<QWidget*>(name); }
    Sprite* sprite(const char* name) { return m_form->findChild<Sprite*>(name); }
    IntervalTimer* timer(const char* name) { return m_form->findChild<IntervalTimer*>(name); }
    const Game& g() { return m_form->game(); }
    bool ended() { return !control("retryButton")->isHidden(); }
    int targetLeft() { return control("target")->x(); }

    static bool shows(const Sprite* sprite, const QString& pose) {
        return sprite->picture().toImage() ==
               QImage(pose, "bmp").convertToFormat(sprite->picture().toImage().format());
    }

    void press(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(control("chargeButton"), button);
    }
    void release(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(control("chargeButton"), button);
    }

    Player player() {
        return Player(m_clock, {[this] { press(); }, [this] { release(); },
                                [this] { timer("walkTimer")->setEnabled(false); },
                                [this] { return targetLeft(); }, [this] { return ended(); }});
    }
    // Lets the target walk to `left`, then throws with `power` and runs until the attempt ends.
    void throwAt(int power, int left) { QVERIFY(player().throwAt(power, left)); }

    void retry() { QTest::mouseClick(control("retryButton"), Qt::LeftButton); }

private slots:
    void initTestCase() {
        m_oldDir = QDir::currentPath();
        ErrorBox::setSink([this](const QString& m) { m_errors << m; });
    }
    void cleanupTestCase() {
        m_form.reset();
        QDir::setCurrent(m_oldDir);
        ErrorBox::setSink({});
    }
    void cleanup() { m_form.reset(); }

    // The main window shows the desktop's icon set; no smaller picture of its own stands in.
    void windowCarriesTheWholeIconSet() {
        start();
        QCOMPARE(m_form->windowIcon().availableSizes().size(), int(Application::kIconSizes.size()));
        QCOMPARE(m_form->windowIcon().availableSizes().last(), QSize(256, 256));
    }

    void piecesStandWhereTheGameSays() {
        start();
        QCOMPARE(control("target")->pos(), QPoint(82, 200));
        QCOMPARE(control("ball")->geometry(), QRect(504, 200, 25, 25));
        QVERIFY(control("ball")->isHidden());
        QCOMPARE(control("gauge")->geometry(), QRect(528, 296, 17, 1));
        QCOMPARE(control("wall")->geometry(), QRect(264, 112, 41, 201));
        QCOMPARE(control("ground")->geometry(), QRect(-8, 296, 585, 49));
        QCOMPARE(control("thrower")->geometry(), QRect(456, 203, 97, 102));
        QVERIFY(control("retryButton")->isHidden());
    }

    void playfieldIsFullSizeUnderTheMenuBar() {
        start();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(control("playfield")->size(), QSize(550, 313));
        QCOMPARE(control("playfield")->geometry().top(),
                 m_form->menuBar()->geometry().bottom() + 1);
    }

    // Started maximized, the window keeps its saved normal size for when it is restored, and
    // saves that size, where its frame stood centred, whatever its state at closing.
    void maximizedStartKeepsTheNormalSize_data() {
        QTest::addColumn<bool>("minimizeBeforeClosing");
        QTest::newRow("closed maximized") << false;
        QTest::newRow("closed minimized") << true;
    }
    void maximizedStartKeepsTheNormalSize() {
        QFETCH(bool, minimizeBeforeClosing);
        const FileAt ini = IniLocation::besideExecutable();
        QVERIFY(TestFiles::write(ini.shownPath(), "[Bounds]\n"
                                                  "Form1.Bounds=2,-1,-1,-1,-1,10,20,610,420\n"
                                                  "Form1.DesignedFrame=600,400\n"));
        start();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY(m_form->isMaximized());
        // The designed frame counts the menu bar.
        const int menuBar = m_form->menuBar()->height();
        QCOMPARE(m_form->normalGeometry().size(), QSize(600 - 8, 400 - 46 + menuBar));
        const QMargins frame = m_form->windowHandle()->frameMargins();
        const QPoint outer = m_form->normalGeometry().topLeft() - QPoint(frame.left(), frame.top());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(outer.x(), (screen.width() - (592 + frame.left() + frame.right())) / 2);
        if (minimizeBeforeClosing)
            m_form->showMinimized();
        m_form.reset();
        const QStringList items = IniFile::read(ini, "Bounds", "Form1.Bounds").split(',');
        QCOMPARE(items.size(), 9);
        QCOMPARE(items[0], minimizeBeforeClosing ? QString("1") : QString("2"));
        QCOMPARE(items[5].toInt(), outer.x());
        QCOMPARE(items[6].toInt(), outer.y());
        QCOMPARE(items[7].toInt() - items[5].toInt(), 600);
        QCOMPARE(items[8].toInt() - items[6].toInt(), 400);
        QFile::remove(ini.shownPath());
    }

    // Under a dark desktop palette the buttons keep light faces and dark text.
    void buttonsStayReadableUnderADarkPalette() {
        const QPalette old = QApplication::palette();
        QPalette dark(QColor(45, 45, 45), QColor(30, 30, 30));
        dark.setColor(QPalette::ButtonText, QColor(20, 20, 20)); // as badly as a theme can
        QApplication::setPalette(dark);
        start();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const auto luminance = [](QColor c) {
            const auto channel = [](double v) {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) +
                   0.0722 * channel(c.blue());
        };
        for (auto* button : m_form->findChildren<QPushButton*>()) {
            button->ensurePolished();
            const QPalette p = button->palette();
            const double a = luminance(p.color(QPalette::Button));
            const double b = luminance(p.color(QPalette::ButtonText));
            const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            QVERIFY2(contrast >= 4.5,
                     qPrintable(QString("%1: %2").arg(button->objectName()).arg(contrast)));
            QVERIFY2(a > b, qPrintable(button->objectName())); // a light face, dark text
        }
        QApplication::setPalette(old);
    }

    void anyMouseButtonCharges_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void anyMouseButtonCharges() {
        QFETCH(Qt::MouseButton, button);
        start();
        QVERIFY(!shows(sprite("thrower"), "Tame.bmp"));
        press(button);
        QVERIFY(g().charged());
        QVERIFY(timer("gaugeTimer")->isEnabled());
        QVERIFY(shows(sprite("thrower"), "Tame.bmp"));
        m_clock.advance(Player::holdTime(3));
        release(button);
        QCOMPARE(g().power(), 3);
        QCOMPARE(control("gauge")->geometry(), QRect(528, 266, 17, 31));
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        QVERIFY(timer("throwTimer")->isEnabled());
    }

    // Held for seconds, the charge goes on counting with no upper limit: the gauge grows past the
    // top of the window (which shows it up to its top) and the ball flies off to the left, into
    // the ground beyond the window.
    void longChargeGoesOnCounting_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("power");
        QTest::newRow("2 s") << 2000 << 125;
        QTest::newRow("10 s") << 10000 << 625;
    }
    void longChargeGoesOnCounting() {
        QFETCH(int, heldMs);
        QFETCH(int, power);
        start();
        press(Qt::LeftButton);
        m_clock.advance(heldMs);
        QCOMPARE(g().power(), power);
        QCOMPARE(control("gauge")->geometry(), QRect(528, 296 - 10 * power, 17, 1 + 10 * power));
        release(Qt::LeftButton);
        QCOMPARE(g().power(), power);
        QVERIFY(m_clock.advanceUntil([this] { return g().flightTick() == 1; }, 5000));
        QCOMPARE(sprite("ball")->pos(), QPoint(504 - 3 * power, 200 - 25));
        QVERIFY(m_clock.advanceUntil([this] { return ended(); }, 5000));
        QCOMPARE(g().streak(), 0);
        QVERIFY(shows(sprite("thrower"), "Sippai.bmp"));
        QCOMPARE(control("gauge")->geometry(), QRect(528, 296 - 10 * power, 17, 1 + 10 * power));
    }

    // In real time, as the player holds it: holding ため gives at most one power for each 16 ms
    // held, the pace the game was balanced for (a quarter of a second gives about 15). A busy
    // machine makes the gauge slower, never faster, so this cannot fail under load; gauge ticks
    // left at 1 ms would give 15 in a fraction of the time.
    void chargingInRealTimeIsPacedTo16ms() {
        start(record(0), true);
        QEventLoop holding; // the game's own kind of loop, which sleeps only until the next timer
        QElapsedTimer held;
        qint64 ms = 0;
        connect(timer("gaugeTimer"), &IntervalTimer::tick, &holding, [&] {
            if (g().power() < 15)
                return;
            ms = held.elapsed();
            holding.quit();
        });
        QTimer::singleShot(60000, &holding, &QEventLoop::quit);
        held.start();
        press();
        holding.exec();
        const int power = g().power();
        release();
        QCOMPARE(power, 15);
        QVERIFY2(ms >= qint64(power) * 16,
                 qPrintable(QString("power %1 after %2 ms").arg(power).arg(ms)));
    }

    void keyboardNeitherChargesNorReleases() {
        start();
        control("chargeButton")->setFocus();
        QTest::keyClick(control("chargeButton"), Qt::Key_Space);
        QTest::keyClick(control("chargeButton"), Qt::Key_Return);
        QVERIFY(!g().charged());
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        press();
        QTest::keyClick(control("chargeButton"), Qt::Key_Space);
        QVERIFY(timer("gaugeTimer")->isEnabled());
        QVERIFY(!timer("throwTimer")->isEnabled());
    }

    void hitAndRetryThroughTheWindow() {
        start();
        throwAt(11, 182);
        QCOMPARE(control("target")->pos(), QPoint(142, 200));
        QCOMPARE(control("ball")->pos(), QPoint(207, 275));
        QVERIFY(!control("ball")->isHidden());
        QVERIFY(shows(sprite("thrower"), "Seiko.bmp"));
        QVERIFY(shows(sprite("target"), "Die.bmp"));
        QCOMPARE(m_form->findChild<QLabel*>("streakLabel")->text(), QString("1回連続殺し"));
        QCOMPARE(m_form->findChild<QLabel*>("bestLabel")->text(), QString("過去最高1回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(1));
        retry();
        QVERIFY(!ended());
        QVERIFY(control("ball")->isHidden());
        QCOMPARE(control("ball")->pos(), QPoint(504, 200));
        QVERIFY(shows(sprite("thrower"), "Nage1.bmp"));
        QVERIFY(timer("walkTimer")->isEnabled() && timer("judgeTimer")->isEnabled());
        QVERIFY(m_errors.isEmpty());
    }

    void labelsSizeToTheirText() {
        start();
        auto* label = m_form->findChild<QLabel*>("streakLabel");
        const int narrow = label->width();
        GameHost& host = *m_form;
        host.setLabel(GameLabel::Streak, Game::streakText(100));
        QCOMPARE(label->text(), QString("100回連続殺し"));
        QVERIFY(label->width() > narrow);
        QCOMPARE(label->size(), label->sizeHint());
    }

    // Each label's box is as tall as its font's pixel size and as wide as its text, with the ink
    // from the top of the box, from the first frame on; also when Best.dat cannot be read.
    void labelBoxesFitTheirText_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("height");
        QTest::newRow("streak") << "streakLabel" << QPoint(24, 32) << 27;
        QTest::newRow("best") << "bestLabel" << QPoint(40, 8) << 19;
    }
    void labelBoxesFitTheirText() {
        QFETCH(QString, label);
        QFETCH(QPoint, topLeft);
        QFETCH(int, height);
        start(QByteArray()); // no record: reported, and the labels are sized all the same
        auto* w = m_form->findChild<QLabel*>(label);
        QCOMPARE(w->pos(), topLeft);
        QCOMPARE(w->height(), height);
        QCOMPARE(w->size(), w->sizeHint());
        const QImage shot = w->grab().toImage();
        int top = -1, right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(255, 255, 255)) {
                    top = top < 0 ? y : top;
                    right = std::max(right, x);
                }
        QCOMPARE(top, 0);                   // ink from the top of the box
        QVERIFY(right >= shot.width() - 3); // the box ends where the text does
    }

    void bestRecordIsReadAtStart_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("best");
        QTest::addColumn<bool>("fails");
        QTest::newRow("5") << record(5) << 5 << false;
        QTest::newRow("missing") << QByteArray() << 0 << true;
    }
    void bestRecordIsReadAtStart() {
        QFETCH(QByteArray, file);
        QFETCH(int, best);
        QFETCH(bool, fails);
        start(file);
        QCOMPARE(g().best(), best);
        QCOMPARE(m_form->findChild<QLabel*>("bestLabel")->text(),
                 QString("過去最高%1回").arg(best));
        QCOMPARE(m_errors.size(), fails ? 1 : 0);
        QVERIFY(timer("walkTimer")->isEnabled() && timer("judgeTimer")->isEnabled());
    }

    // The reset asks first: Yes, the default, stands first and resets; No, Escape and the box's
    // close button leave the record as it was.
    void resetAsksFirst_data() {
        QTest::addColumn<QString>("answer"); // a button's text, "Escape" or "close"
        QTest::addColumn<bool>("reset");
        QTest::newRow("Yes") << "はい(&Y)" << true;
        QTest::newRow("No") << "いいえ(&N)" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("closed") << "close" << false;
    }
    void resetAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(bool, reset);
        start(record(4));
        ModalWatcher box([answer](QWidget* modal) {
            if (answer == "close")
                modal->close();
            else
                ModalWatcher::press(modal, answer == "Escape" ? QString() : answer);
        });
        m_form->findChild<QAction*>("resetBestAction")->trigger();
        QCOMPARE(box.seen.size(), 1);
        const ModalWatcher::Shown& asked = box.seen.first();
        QCOMPARE(asked.icon, QMessageBox::Question);
        QCOMPARE(asked.buttons.size(), 2);
        QCOMPARE(asked.buttons[0].role, QMessageBox::YesRole);
        QCOMPARE(asked.buttons[1].role, QMessageBox::NoRole);
        QCOMPARE(asked.defaultButton, asked.buttons[0].text);
        QCOMPARE(asked.escapeButton, asked.buttons[1].text);
        const int best = reset ? 0 : 4;
        QCOMPARE(g().best(), best);
        QCOMPARE(m_form->findChild<QLabel*>("bestLabel")->text(),
                 QString("過去最高%1回").arg(best));
        QCOMPARE(TestFiles::read("Best.dat"), record(best));
    }

    void brokenPosesAreReportedAndTheGameGoesOn_data() {
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QString>("kind"); // "file" with the content below, or a special file
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QString notABitmap = "正しいビットマップではありません";
        QFile shipped(QStringLiteral(GERAPON_SOURCE_DIR "/data/Nage2.bmp"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bitmap = shipped.readAll();
        QTest::newRow("Tame.bmp missing")
            << "Tame.bmp"
            << "missing" << QByteArray() << "ファイルが見つかりません";
        QTest::newRow("Seiko.bmp not a bitmap")
            << "Seiko.bmp"
            << "file" << QByteArray("GIF89a not a bmp") << notABitmap;
        QTest::newRow("Nage2.bmp cut short") << "Nage2.bmp"
                                             << "file" << bitmap.chopped(1) << notABitmap;
        QTest::newRow("Die.bmp empty") << "Die.bmp"
                                       << "file" << QByteArray("") << notABitmap;
        QTest::newRow("Nage3.bmp a FIFO")
            << "Nage3.bmp"
            << "fifo" << QByteArray() << "通常のファイルではありません";
        QTest::newRow("Nage1.bmp a link to a device")
            << "Nage1.bmp"
            << "device" << QByteArray() << "通常のファイルではありません";
        QTest::newRow("Die.bmp a folder")
            << "Die.bmp"
            << "folder" << QByteArray() << "同じ名前のフォルダーがあります";
    }
    void brokenPosesAreReportedAndTheGameGoesOn() {
        QFETCH(QString, pose);
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        start();
        QFile::remove(pose);
        if (kind == "file")
            QVERIFY(TestFiles::write(pose, content));
        else if (kind != "missing" && !TestFiles::systemHas(kind))
            QSKIP("this system has no such file");
        else if (kind != "missing")
            QVERIFY(TestFiles::makeSpecial(pose, kind));
        throwAt(11, 182);
        QVERIFY(ended()); // the retry button shows whatever failed
        QCOMPARE(g().streak(), 1);
        QCOMPARE(m_errors, QStringList{QString("画像 %1 を読み込めません: %2")
                                           .arg(QDir::current().filePath(pose), reason)});
        retry();
        QVERIFY(timer("judgeTimer")->isEnabled());
    }

    // A box raised while the charge button is down opens only once every button is up: the
    // release reaches the game, the gauge stops and the ball is thrown with the power held.
    void boxesWaitForTheChargeButtonsRelease_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("twoButtons");
        QTest::addColumn<QString>("message");
        const QString prefix = "画像 %1 を読み込めません: "; // %1: where the game looked
        QTest::newRow("missing") << "missing" << false << prefix + "ファイルが見つかりません";
        QTest::newRow("a FIFO") << "fifo" << false << prefix + "通常のファイルではありません";
        QTest::newRow("not a bitmap, two buttons held")
            << "file" << true << prefix + "正しいビットマップではありません";
    }
    void boxesWaitForTheChargeButtonsRelease() {
        QFETCH(QString, kind);
        QFETCH(bool, twoButtons);
        QFETCH(QString, message);
        start();
        message = QString(message).arg(QDir::current().filePath("Tame.bmp"));
        QFile::remove("Tame.bmp");
        if (kind == "file")
            QVERIFY(TestFiles::write("Tame.bmp", "not a bitmap"));
        else if (kind != "missing" && !TestFiles::systemHas(kind))
            QSKIP("this system has no such file");
        else if (kind != "missing")
            QVERIFY(TestFiles::makeSpecial("Tame.bmp", kind));
        // Real boxes, closed by the watcher as they open.
        ErrorBox::setSink({});
        const auto sinkBack =
            qScopeGuard([this] { ErrorBox::setSink([this](const QString& m) { m_errors << m; }); });
        QStringList seen;
        ModalWatcher boxes(noteGauge(timer("gaugeTimer"), seen));

        press();
        if (twoButtons)
            press(Qt::RightButton);
        QApplication::processEvents();
        m_clock.advance(Player::holdTime(3));
        if (twoButtons) {
            release(Qt::RightButton);
            QApplication::processEvents();
        }
        QCOMPARE(ErrorBox::pending(), QStringList{message});
        QCOMPARE(seen, QStringList{});
        release();
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        QVERIFY(timer("throwTimer")->isEnabled());
        QTRY_COMPARE(seen, QStringList{message + " | gauge stopped"});
        QVERIFY(ErrorBox::pending().isEmpty());
        QCOMPARE(g().power(), 3);
    }

    void aWindowGoneWithTheButtonDownHoldsNoBoxes() {
        start();
        press();
        m_form.reset();
        ErrorBox::setSink({});
        const auto sinkBack =
            qScopeGuard([this] { ErrorBox::setSink([this](const QString& m) { m_errors << m; }); });
        ModalWatcher boxes;
        ErrorBox::report("Readme.txt を開けません");
        QTRY_COMPARE(boxes.texts(), QStringList{"Readme.txt を開けません"});
    }

    // The window lost while the charge button is down (minimized, hidden, another window in
    // front, a menu taking the mouse): the release may never come. The loss is the release: the
    // ball goes with the power charged so far, and the boxes held meanwhile open at once. The
    // button's real release, if it comes, changes nothing.
    void losingTheWindowWhileChargingIsTheRelease_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("minimized") << "minimize";
        QTest::newRow("hidden") << "hide";
        QTest::newRow("another window active") << "deactivate";
        QTest::newRow("focus lost") << "focus";
        QTest::newRow("a menu took the mouse") << "popup";
    }
    void losingTheWindowWhileChargingIsTheRelease() {
        QFETCH(QString, how);
        start();
        m_form->show();
        ErrorBox::setSink({});
        const auto sinkBack =
            qScopeGuard([this] { ErrorBox::setSink([this](const QString& m) { m_errors << m; }); });
        QStringList seen;
        ModalWatcher boxes(noteGauge(timer("gaugeTimer"), seen));
        QWidget* button = control("chargeButton");

        press();
        m_clock.advance(Player::holdTime(3));
        ErrorBox::report("Readme.txt を開けません");
        QApplication::processEvents();
        QCOMPARE(seen, QStringList{});
        if (how == "minimize") {
            m_form->setWindowState(Qt::WindowMinimized);
        } else if (how == "hide") {
            m_form->hide();
        } else if (how == "deactivate") {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else {
            QFocusEvent out(QEvent::FocusOut,
                            how == "popup" ? Qt::PopupFocusReason : Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(button, &out);
        }
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        QVERIFY(timer("throwTimer")->isEnabled());
        QTRY_COMPARE(seen, QStringList{"Readme.txt を開けません | gauge stopped"});
        m_clock.advance(Player::holdTime(10));
        QCOMPARE(g().power(), 3);
        release();
        QCOMPARE(g().power(), 3);
        QVERIFY(m_clock.advanceUntil([this] { return g().flightTick() > 0; }, 2000));
    }

    void aWindowThatStaysChangesNothing() {
        start();
        m_form->show();
        press();
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(control("retryButton"), &out);
        m_form->setWindowState(Qt::WindowNoState);
        m_clock.advance(Player::holdTime(3));
        QVERIFY(timer("gaugeTimer")->isEnabled());
        release();
        QCOMPARE(g().power(), 3);
    }

    // A box raised while a window is being created opens before the window appears; the
    // window appears once it is dismissed.
    void boxesComeBeforeTheWindowBeingCreated_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("file");
        QTest::newRow("main window, Best.dat missing") << "main"
                                                       << "Best.dat";
        QTest::newRow("Readme viewer, Readme.txt missing") << "readme"
                                                           << "Readme.txt";
    }
    void boxesComeBeforeTheWindowBeingCreated() {
        QFETCH(QString, window);
        QFETCH(QString, file);
        if (window == "readme") {
            start();
            m_form->show();
        }
        ErrorBox::setSink({});
        const auto sinkBack =
            qScopeGuard([this] { ErrorBox::setSink([this](const QString& m) { m_errors << m; }); });
        // What opens, in order, each with the windows shown behind it.
        QStringList seen;
        ModalWatcher watcher([&seen](QWidget* modal) {
            QStringList behind;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != modal && w->isVisible())
                    behind << w->windowTitle();
            const auto* box = qobject_cast<QMessageBox*>(modal);
            seen << (box ? QFileInfo(box->text().section(u' ', 0, 0)).fileName() + " box"
                         : modal->windowTitle()) +
                        " over [" + behind.join(", ") + "]";
            ModalWatcher::close(modal);
        });
        if (window == "main") {
            start(QByteArray()); // no Best.dat
            QCOMPARE(seen, QStringList{file + " box over []"});
        } else {
            m_form->findChild<QAction*>("readmeAction")->trigger();
            QCOMPARE(seen, (QStringList{file + " box over [ゲラポン]",
                                        "ゲラポンのReadme over [ゲラポン]"}));
        }
    }

    void poseIsReadAfreshEachTime() {
        start();
        QFile::remove("Tame.bmp");
        QFile::copy("Die.bmp", "Tame.bmp");
        press();
        QVERIFY(shows(sprite("thrower"), "Die.bmp"));
    }
};

GERAPON_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
