// The main window: the pieces placed from the game, the mouse and the menu wired to its rules,
// pictures read from the current directory, and the reset box.
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "platform/ErrorBox.h"
#include "platform/IntervalTimer.h"
#include "platform/Sprite.h"
#include "support/VirtualClock.h"
#include "support/TestFiles.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using TestFiles::record;

namespace {

const QStringList kPoses{"Nage1.bmp", "Nage2.bmp",  "Nage3.bmp", "Tame.bmp",
                         "Seiko.bmp", "Sippai.bmp", "Oyaji.bmp", "Die.bmp"};

// Answers the next modal message box by pressing the button whose text is `answer` (or Escape
// for an empty answer), and records what the box showed.
struct BoxAnswer {
    QString caption, text, defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    void arm(const QString& answer) {
        QTimer::singleShot(0, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (answer.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer)
                    b->click();
        });
    }
};

// Closes every error box as soon as it opens, noting its text and whether the gauge was still
// growing then.
class BoxWatcher {
public:
    explicit BoxWatcher(const IntervalTimer* gauge) : m_gauge(gauge) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen << box->text() + (m_gauge->isEnabled() ? " | gauge growing" : " | gauge stopped");
            box->accept();
        });
        m_timer.start(0);
    }
    QStringList seen;

private:
    const IntervalTimer* m_gauge;
    QTimer m_timer;
};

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
    // Best.dat with `best`.
    void start(const QByteArray& best = record(0)) {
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
        m_form = std::make_unique<MainWindow>(&m_clock);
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

    // Lets the target walk to `left`, then throws with `power` and runs until the attempt ends.
    void throwAt(int power, int left) {
        if (targetLeft() != left)
            QVERIFY(m_clock.advanceUntil([&] { return targetLeft() == left; }, 60000));
        timer("walkTimer")->setEnabled(false);
        press();
        m_clock.advance(qint64(power) * IntervalTimer::kGranularityMs);
        release();
        QVERIFY(m_clock.advanceUntil([this] { return ended(); }, 5000));
    }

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
        m_clock.advance(3 * 16);
        release(button);
        QCOMPARE(g().power(), 3);
        QCOMPARE(control("gauge")->geometry(), QRect(528, 266, 17, 31));
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        QVERIFY(timer("throwTimer")->isEnabled());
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

    void resetAnsweredNo_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("No") << QString("いいえ(&N)");
        QTest::newRow("Escape") << QString();
    }
    void resetAnsweredNo() {
        QFETCH(QString, answer);
        start(record(4));
        BoxAnswer box;
        box.arm(answer);
        m_form->findChild<QAction*>("resetBestAction")->trigger();
        QVERIFY(box.seen);
        QCOMPARE(box.caption, QString("確認"));
        QCOMPARE(box.text, QString("本当に初期化しますか？"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.defaultButton, QString("はい(&Y)"));
        QCOMPARE(g().best(), 4);
        QCOMPARE(m_form->findChild<QLabel*>("bestLabel")->text(), QString("過去最高4回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(4));
    }

    void resetAnsweredYes() {
        start(record(4));
        BoxAnswer box;
        box.arm("はい(&Y)");
        m_form->findChild<QAction*>("resetBestAction")->trigger();
        QVERIFY(box.seen);
        QCOMPARE(g().best(), 0);
        QCOMPARE(m_form->findChild<QLabel*>("bestLabel")->text(), QString("過去最高0回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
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
        else if (kind != "missing")
            QVERIFY(TestFiles::makeSpecial(pose, kind));
        throwAt(11, 182);
        QVERIFY(ended()); // the retry button shows whatever failed
        QCOMPARE(g().streak(), 1);
        QCOMPARE(m_errors, QStringList{QString("画像 %1 を読み込めません: %2").arg(pose, reason)});
        retry();
        QVERIFY(timer("judgeTimer")->isEnabled());
    }

    // A box raised while the charge button is down opens only once every button is up: the
    // release reaches the game, the gauge stops and the ball is thrown with the power held.
    void boxesWaitForTheChargeButtonsRelease_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("twoButtons");
        QTest::addColumn<QString>("message");
        const QString prefix = "画像 Tame.bmp を読み込めません: ";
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
        QFile::remove("Tame.bmp");
        if (kind == "file")
            QVERIFY(TestFiles::write("Tame.bmp", "not a bitmap"));
        else if (kind != "missing")
            QVERIFY(TestFiles::makeSpecial("Tame.bmp", kind));
        // Real boxes, closed by the watcher as they open.
        ErrorBox::setSink({});
        const auto sinkBack =
            qScopeGuard([this] { ErrorBox::setSink([this](const QString& m) { m_errors << m; }); });
        BoxWatcher boxes(timer("gaugeTimer"));

        press();
        if (twoButtons)
            press(Qt::RightButton);
        QApplication::processEvents();
        m_clock.advance(3 * 16);
        if (twoButtons) {
            release(Qt::RightButton);
            QApplication::processEvents();
        }
        QCOMPARE(ErrorBox::pending(), QStringList{message});
        QCOMPARE(boxes.seen, QStringList{});
        release();
        QVERIFY(!timer("gaugeTimer")->isEnabled());
        QVERIFY(timer("throwTimer")->isEnabled());
        QTRY_COMPARE(boxes.seen, QStringList{message + " | gauge stopped"});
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
        IntervalTimer stopped(1, false, nullptr);
        BoxWatcher boxes(&stopped);
        ErrorBox::report("Readme.txt を開けません");
        QTRY_COMPARE(boxes.seen, QStringList{"Readme.txt を開けません | gauge stopped"});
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
