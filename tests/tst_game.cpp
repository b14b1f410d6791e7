// The game's rules through the real main window, in virtual time.
#include "TestMain.h"

#include "app/MainWindow.h"
#include "platform/ErrorBox.h"
#include "platform/Sprite.h"
#include "platform/IntervalTimer.h"
#include "platform/VirtualClock.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Plays the game by pressing the window's buttons and advancing a virtual clock, then compares
// positions, timers, counters, pictures, labels and Best.dat with exact values. Each test begins
// with start(), which builds a new folder, clock and window; nothing else in the fixture may be
// used before it. A throw then runs through holdTarget(), charge() and the clock until the retry
// button shows, and retry() opens the next attempt. Error messages are collected in m_errors
// instead of being shown, so a failure can be counted and the run is not held up by a box.
const QStringList kPoses{"Nage1.bmp", "Nage2.bmp",  "Nage3.bmp", "Tame.bmp",
                         "Seiko.bmp", "Sippai.bmp", "Oyaji.bmp", "Die.bmp"};

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty one in
// a comparison.
QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed check leaves only this helper; the test is marked as failed, but its caller runs on.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Four bytes, lowest first, as Best.dat holds them: 300 gives 2c 01 00 00. The shift works on the
// unsigned value, so -1 gives ff four times.
QByteArray record(qint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xff);
    return b;
}

// Writes beyond `bytes` fail in this process while it lives, as on a full disk.
class FileSizeLimit {
public:
    // The limit holds for the whole process, including a test log that goes to a regular file, so
    // an instance should live only as long as the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process; once it is ignored, the write returns an error
        // that the game can handle. It stays ignored after the destructor.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays, so that the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

// Answers the next modal message box by pressing the button whose text is `answer` (or Escape
// for an empty answer), and records what the box showed.
struct BoxAnswer {
    QString caption, text, defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    // Call it before the action that opens the box: exec() blocks the caller, and the timer fires
    // inside the box's own event loop. The timer keeps a pointer to this object, which must still
    // exist by then. The answer has to equal the button's text, "&" included, or nothing is
    // pressed and the box stays open.
    void arm(const QString& answer) {
        QTimer::singleShot(0, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no box open, seen stays false, and the tests that expect one fail on it.
            if (!box)
                return;
            // Everything is noted before the answer, since the answer closes the box.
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

} // namespace

// start() replaces the folder, clock and window together, and cleanup() drops the window after
// each test while its clock and folder still exist. The members are declared in the order that
// keeps this true at destruction as well: the window goes before the clock it points to.
class GameTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    VirtualClock m_clock;
    std::unique_ptr<MainWindow> m_form;
    QStringList m_errors;

    // A fresh game in a scratch folder holding the pose pictures and, unless it is null, a
    // Best.dat with `best`.
    void start(const QByteArray& best = record(0)) {
        // The old window goes first, while the clock it was given is still the old one. Messages
        // are cleared after that, so none from its closing is counted in the new test.
        m_form.reset();
        m_clock = VirtualClock();
        m_errors.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        for (const QString& pose : kPoses)
            QVERIFY(QFile::copy(QStringLiteral(GERAPON_SOURCE_DIR "/data/") + pose,
                                m_dir->filePath(pose)));
        // The game opens its files by bare name, so the folder must be current, and Best.dat
        // written, before the constructor reads the record. A null array leaves the file out; an
        // empty one that is not null creates a file of no bytes.
        QDir::setCurrent(m_dir->path());
        if (!best.isNull())
            writeFile("Best.dat", best);
        m_form = std::make_unique<MainWindow>(&m_clock);
    }

    Ui::MainWindow& ui() { return *m_form->ui; }
    MainWindow& f() { return *m_form; }
    // isHidden() asks for the button's own state. isVisible() would be false throughout, because
    // start() does not show the window.
    bool ended() { return !ui().retryButton->isHidden(); }
    QPoint ball() { return ui().ball->pos(); }
    int targetLeft() { return ui().target->x(); }

    // Images of different formats never compare equal, so the file is converted to the format of
    // the picture shown. The file is read from the current folder at the time of the call,
    // including any change the test has made to it.
    static bool shows(const Sprite* sprite, const QString& pose) {
        return sprite->picture().toImage() ==
               QImage(pose, "bmp").convertToFormat(sprite->picture().toImage().format());
    }

    void press(Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(ui().chargeButton, button); }
    void release(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(ui().chargeButton, button);
    }

    // Holds the charge button for exactly `power` gauge ticks and lets go.
    void charge(int power) {
        press();
        // One tick of the gauge adds one to the power, so 12 ticks give power 12. The count starts
        // from zero only after start() or retry().
        m_clock.advance(qint64(power) * IntervalTimer::kGranularityMs);
        QCOMPARE(f().m_power, power);
        release();
    }

    // Keeps the target standing at `left`, as the walk would leave it between two of its steps.
    void holdTarget(int left) {
        // Without this the walk would go on during the throw, and whether the ball hits would
        // depend on how long the charge took.
        f().walkTimer->setEnabled(false);
        ui().target->move(left, ui().target->y());
    }

    // Throws with `power` at a target held at `left` and runs until the attempt ends.
    void throwAt(int power, int left) {
        holdTarget(left);
        charge(power);
        // The limit is virtual time and ample: the ball leaves 900 ms after the release and moves
        // every 100 ms, so its tenth and last tick comes at 1900 ms.
        QVERIFY(m_clock.advanceUntil([this] { return ended(); }, 5000));
    }

    void retry() { QTest::mouseClick(ui().retryButton, Qt::LeftButton); }

private slots:
    void initTestCase() {
        m_oldDir = QDir::currentPath();
        // The sink holds a pointer to this object, which is why cleanupTestCase takes it out
        // again.
        ErrorBox::setSink([this](const QString& m) { m_errors << m; });
    }
    void cleanupTestCase() {
        m_form.reset();
        // Leaves the scratch folder before m_dir removes it.
        QDir::setCurrent(m_oldDir);
        ErrorBox::setSink({});
    }
    void cleanup() { m_form.reset(); }

    // A step is 10 pixels every 200 ms. Eight steps take the target from 82 to 2, and the ninth
    // turns and moves at once, to 12. From 2 to 202 are 20 steps, hence 28 in all, and the 29th
    // goes back to 192.
    void walk_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("left");
        QTest::newRow("start") << 0 << 82;
        QTest::newRow("one step") << 1 << 72;
        QTest::newRow("left end") << 8 << 2;
        QTest::newRow("turns and steps right") << 9 << 12;
        QTest::newRow("right end") << 28 << 202;
        QTest::newRow("turns and steps left") << 29 << 192;
    }
    void walk() {
        QFETCH(int, ticks);
        QFETCH(int, left);
        start();
        m_clock.advance(qint64(ticks) * 200);
        QCOMPARE(targetLeft(), left);
        QCOMPARE(ui().target->y(), 200);
    }

    void knockedBackTargetTurnsAtOnce() {
        start();
        // A hit near the left end can push the target past it. The next step must already go
        // right, from -38 to -28, rather than further out; direction 0 is right, 1 is left.
        ui().target->move(-38, 200);
        m_clock.advance(200);
        QCOMPARE(targetLeft(), -28);
        QCOMPARE(f().m_walkDirection, 0);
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
        // Checked before the press as well, or the same check after it would prove nothing.
        QVERIFY(!shows(ui().thrower, "Tame.bmp"));
        press(button);
        QCOMPARE(f().m_charged, 1);
        QVERIFY(f().gaugeTimer->isEnabled());
        QVERIFY(shows(ui().thrower, "Tame.bmp"));
        m_clock.advance(3 * 16);
        release(button);
        QCOMPARE(f().m_power, 3);
        QVERIFY(!f().gaugeTimer->isEnabled());
        QVERIFY(f().throwTimer->isEnabled());
    }

    void secondPressChangesNothing() {
        start();
        press();
        m_clock.advance(2 * 16);
        // The marker stands in for the pose. A second press that loaded the picture again would
        // replace it and change the cache key.
        const QPixmap marker(10, 10);
        ui().thrower->setPicture(marker);
        press(Qt::RightButton);
        QCOMPARE(ui().thrower->picture().cacheKey(), marker.cacheKey());
        m_clock.advance(16);
        QCOMPARE(f().m_power, 3); // the gauge runs on from the first press
    }

    void keyboardNeitherChargesNorReleases() {
        start();
        // Space and Return would normally click a focused button. Here they must neither begin a
        // charge nor, while the mouse holds the button, end one.
        ui().chargeButton->setFocus();
        QTest::keyClick(ui().chargeButton, Qt::Key_Space);
        QTest::keyClick(ui().chargeButton, Qt::Key_Return);
        QCOMPARE(f().m_charged, 0);
        QVERIFY(!f().gaugeTimer->isEnabled());
        press();
        QTest::keyClick(ui().chargeButton, Qt::Key_Space);
        QVERIFY(f().gaugeTimer->isEnabled());
        QVERIFY(!f().throwTimer->isEnabled());
    }

    void releaseWithoutPressDoesNothing() {
        start();
        release();
        QVERIFY(!f().throwTimer->isEnabled());
    }

    void gaugeGrowsWhileHeld() {
        start();
        charge(12);
        // The gauge grows upwards by 10 pixels a tick from y 296 and height 1: 296 - 120 = 176 and
        // 1 + 120 = 121, so its lower edge stays in place.
        QCOMPARE(ui().gauge->y(), 176);
        QCOMPARE(ui().gauge->height(), 121);
        QVERIFY(m_clock.advanceUntil([this] { return f().m_flightTick == 2; }, 5000));
        // The ball moves left by three pixels a tick for each point of power, here 3 * 12 = 36.
        QCOMPARE(ball().x(), 504 - 2 * 36);
    }

    void releaseBeforeFirstGaugeTick() {
        start();
        press();
        release();
        QCOMPARE(f().m_power, 0);
        QVERIFY(m_clock.advanceUntil([this] { return ended(); }, 5000));
        // With power 0 the ball goes up and down on the spot, so x stays 504 and the attempt ends
        // on the ground at the tenth tick.
        QCOMPARE(f().m_flightTick, 10);
        QCOMPARE(ball(), QPoint(504, 475));
    }

    void throwFrames() {
        start();
        charge(5);
        const qint64 released = m_clock.now();
        // Takes a time counted from the release and advances by what is left until then, so the
        // calls must come in rising order.
        const auto at = [&](qint64 ms) { m_clock.advance(released + ms - m_clock.now()); };
        at(299);
        QCOMPARE(f().m_throwFrame, 0);
        at(300);
        QVERIFY(shows(ui().thrower, "Nage1.bmp"));
        at(600);
        QVERIFY(shows(ui().thrower, "Nage2.bmp"));
        QVERIFY(ui().ball->isHidden());
        at(900);
        QVERIFY(shows(ui().thrower, "Nage3.bmp"));
        QVERIFY(!ui().ball->isHidden());
        QCOMPARE(ball(), QPoint(504, 200));
        QVERIFY(f().flightTimer->isEnabled());
        // The third frame shows the ball and starts its timer, but the first move comes a full 100
        // ms later, at 1000.
        QCOMPARE(f().m_flightTick, 0);
        at(1000);
        QCOMPARE(f().m_flightTick, 1);
        at(1200);
        // The fourth tick of the throw changes no picture; it only stops the timer.
        QCOMPARE(f().m_throwFrame, 4);
        QVERIFY(!f().throwTimer->isEnabled());
        QVERIFY(shows(ui().thrower, "Nage3.bmp"));
    }

    void releaseAfterThrowRestartsTimerHarmlessly() {
        start();
        charge(5);
        m_clock.advance(1200);
        QVERIFY(!f().throwTimer->isEnabled());
        release();
        QVERIFY(f().throwTimer->isEnabled());
        const qint64 pictureKey = ui().thrower->picture().cacheKey();
        m_clock.advance(300);
        // The late tick counts on to 5, past the frames that have a picture and past the one that
        // stops the timer. The flight goes on beside it.
        QCOMPARE(f().m_throwFrame, 5);
        QCOMPARE(ui().thrower->picture().cacheKey(), pictureKey);
        QVERIFY(f().throwTimer->isEnabled());
        QVERIFY(f().flightTimer->isEnabled());
    }

    void flight_data() {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("top");
        // The ball's top after each tick, the first at index 0. Height depends on the tick alone;
        // power changes only the distance, which is why the other tables use the same heights.
        const int tops[] = {175, 135, 90, 50, 25, 25, 60, 140, 275};
        for (int t = 1; t <= 9; ++t)
            QTest::addRow("tick %d", t) << t << tops[t - 1];
    }
    void flight() {
        QFETCH(int, tick);
        QFETCH(int, top);
        start();
        holdTarget(82);
        charge(5); // flies over everything and lands far beyond the target
        QVERIFY(m_clock.advanceUntil([&] { return f().m_flightTick == tick; }, 5000));
        // At tick 9, for example, the ball is at 504 - 135 = 369 with its top at 275.
        QCOMPARE(ball(), QPoint(504 - 15 * tick, top));
        QVERIFY(!ended());
    }

    void outcomeByPower_data() {
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("hit");
        QTest::addColumn<int>("tick");
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<int>("targetAfter");
        QTest::newRow("0: ground at the thrower's feet")
            << 0 << 82 << false << 10 << QPoint(504, 475) << 82;
        // The wall stops a ball whose left edge lies from 264 to at least 303 at these heights.
        // Power 8 is still at 312 on tick 8 and meets it on tick 9, at 504 - 216 = 288; power 9
        // gets to 288 one tick earlier.
        QTest::newRow("8: wall, late") << 8 << 82 << false << 9 << QPoint(288, 275) << 82;
        QTest::newRow("9: wall, falling") << 9 << 82 << false << 8 << QPoint(288, 140) << 82;
        QTest::newRow("10: wall's left edge") << 10 << 82 << false << 8 << QPoint(264, 140) << 82;
        // A hit pushes the target 40 pixels to the left, from 182 to 142.
        QTest::newRow("11: hit") << 11 << 182 << true << 9 << QPoint(207, 275) << 142;
        // At tick 10 the ball is at 174 and reaches the target and the ground together. The target
        // is still pushed back, from 142 to 102, but the attempt counts as a miss and the streak
        // is 0.
        QTest::newRow("11: hit and ground, the miss wins")
            << 11 << 142 << false << 10 << QPoint(174, 475) << 102;
        // On tick 2 these powers put the ball between 300 and 264. Power 33 is at 306 and passes,
        // so rows 33 and 34 together mark the wall's right edge.
        for (int p = 34; p <= 40; ++p)
            QTest::addRow("%d: wall, rising", p)
                << p << 82 << false << 2 << QPoint(504 - 6 * p, 135) << 82;
        // These are fast enough to meet the wall on the first tick, from 303 at power 67 to 264 at
        // power 80.
        for (int p = 67; p <= 80; ++p)
            QTest::addRow("%d: wall, first tick", p)
                << p << 82 << false << 1 << QPoint(504 - 3 * p, 175) << 82;
        QTest::newRow("33: over the wall")
            << 33 << 82 << false << 10 << QPoint(504 - 30 * 33, 475) << 82;
    }
    void outcomeByPower() {
        QFETCH(int, power);
        QFETCH(int, target);
        QFETCH(bool, hit);
        QFETCH(int, tick);
        QFETCH(QPoint, ball);
        QFETCH(int, targetAfter);
        start();
        throwAt(power, target);
        QCOMPARE(f().m_flightTick, tick);
        // The fetched value named ball hides the method, hence this->.
        QCOMPARE(this->ball(), ball);
        QCOMPARE(targetLeft(), targetAfter);
        QCOMPARE(f().m_streak, hit ? 1 : 0);
        QVERIFY(shows(ui().thrower, hit ? "Seiko.bmp" : "Sippai.bmp"));
        QVERIFY(shows(ui().target, hit ? "Die.bmp" : "Oyaji.bmp"));
        QVERIFY(!f().walkTimer->isEnabled());
        QVERIFY(!f().flightTimer->isEnabled());
        QVERIFY(!f().judgeTimer->isEnabled());
        QVERIFY(m_errors.isEmpty());
    }

    void firstHitScoresInItsOwnTick() {
        start();
        throwAt(11, 182);
        // advanceUntil stopped right after the tick that ended the attempt
        QCOMPARE(f().m_streak, 1);
        QCOMPARE(f().m_best, 1);
        QCOMPARE(ui().streakLabel->text(), QString("1回連続殺し"));
        QCOMPARE(ui().bestLabel->text(), QString("過去最高1回"));
        QCOMPARE(readFile("Best.dat"), record(1));
    }

    void missAfterThreeHits() {
        start();
        for (int i = 0; i < 3; ++i) {
            // The target is put back at 182 for each throw, since the hit before left it at 142.
            throwAt(11, 182);
            retry();
        }
        QCOMPARE(ui().bestLabel->text(), QString("過去最高3回"));
        throwAt(0, 82);
        QCOMPARE(ui().streakLabel->text(), QString("0回連続殺し"));
        QCOMPARE(ui().bestLabel->text(), QString("過去最高3回"));
        QCOMPARE(f().m_best, 3);
        QCOMPARE(readFile("Best.dat"), record(3));
    }

    void labelsSizeToTheirText() {
        start();
        const int narrow = ui().streakLabel->width();
        // Set directly to save a hundred throws; the next tick of the judge writes it into the
        // label.
        f().m_streak = 100;
        m_clock.advance(16);
        QCOMPARE(ui().streakLabel->text(), QString("100回連続殺し"));
        QVERIFY(ui().streakLabel->width() > narrow);
        QCOMPARE(ui().streakLabel->size(), ui().streakLabel->sizeHint());
    }

    void newAttempt() {
        start();
        throwAt(11, 182);
        // Taken before the retry, which must leave both texts as they are.
        const QString streak = ui().streakLabel->text(), best = ui().bestLabel->text();
        retry();
        QVERIFY(!ended());
        QCOMPARE(targetLeft(), 142); // keeps its knock-back
        QCOMPARE(ui().target->y(), 200);
        QCOMPARE(ball(), QPoint(504, 200));
        QVERIFY(ui().ball->isHidden());
        QCOMPARE(ui().gauge->geometry(), QRect(528, 296, 17, 1));
        QVERIFY(shows(ui().thrower, "Nage1.bmp"));
        QVERIFY(shows(ui().target, "Oyaji.bmp"));
        QCOMPARE(f().m_power, 0);
        QCOMPARE(f().m_charged, 0);
        QCOMPARE(f().m_throwFrame, 0);
        QCOMPARE(f().m_flightTick, 0);
        // The walk sets off to the left again, and the streak carries over; the counters of the
        // throw itself return to zero.
        QCOMPARE(f().m_walkDirection, 1);
        QCOMPARE(f().m_streak, 1);
        QVERIFY(f().walkTimer->isEnabled() && f().judgeTimer->isEnabled());
        QVERIFY(!f().gaugeTimer->isEnabled() && !f().throwTimer->isEnabled() && !f().flightTimer->isEnabled());
        QCOMPARE(ui().streakLabel->text(), streak);
        QCOMPARE(ui().bestLabel->text(), best);
    }

    void newAttemptAfterLongCharge() {
        start();
        throwAt(60, 82); // gauge far above the window, ball far off to the left
        // Power 60 puts the top of the gauge at 296 - 600 = -304.
        QVERIFY(ui().gauge->y() < 0);
        retry();
        QCOMPARE(ui().gauge->geometry(), QRect(528, 296, 17, 1));
        QCOMPARE(ball(), QPoint(504, 200));
    }

    void bestRecordOnLoad_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("best");
        QTest::addColumn<bool>("fails");
        QTest::newRow("5") << record(5) << 5 << false;
        // Only the first four bytes count, so the 9 behind them is ignored.
        QTest::newRow("8 bytes") << (record(7) + record(9)) << 7 << false;
        QTest::newRow("-1") << record(-1) << -1 << false;
        QTest::newRow("missing") << QByteArray() << 0 << true;
        // The length is given because the literal would otherwise end at its zero byte.
        QTest::newRow("short") << QByteArray("\x07\x00", 2) << 0 << true;
        QTest::newRow("empty") << QByteArray("") << 0 << true;
    }
    void bestRecordOnLoad() {
        QFETCH(QByteArray, file);
        QFETCH(int, best);
        QFETCH(bool, fails);
        start(file);
        QCOMPARE(f().m_best, best);
        QCOMPARE(ui().bestLabel->text(), QString("過去最高%1回").arg(best));
        QCOMPARE(m_errors.size(), fails ? 1 : 0);
        if (fails)
            QVERIFY2(m_errors.first().contains("Best.dat"), qPrintable(m_errors.first()));
        // The start state is set whatever happened to the record.
        QCOMPARE(f().m_walkDirection, 1);
        QVERIFY(f().walkTimer->isEnabled() && f().judgeTimer->isEnabled());
    }

    void negativeBestIsRewrittenAtFirstJudgeTick() {
        start(record(-1));
        QCOMPARE(ui().bestLabel->text(), QString("過去最高-1回"));
        // A streak of 0 is already more than -1, so the first tick takes it as the new best and
        // saves it.
        m_clock.advance(16);
        QCOMPARE(f().m_best, 0);
        QCOMPARE(ui().bestLabel->text(), QString("過去最高0回"));
        QCOMPARE(readFile("Best.dat"), record(0));
    }

    void missingRecordIsCreatedByFirstHit() {
        start(QByteArray());
        QCOMPARE(m_errors.size(), 1);
        // Loading reports the missing file but does not create it.
        QVERIFY(!QFile::exists("Best.dat"));
        throwAt(11, 182);
        QCOMPARE(readFile("Best.dat"), record(1));
    }

    void saveTruncatesLongRecord() {
        start(record(0) + record(9));
        throwAt(11, 182);
        QCOMPARE(readFile("Best.dat"), record(1));
    }

    void equallingTheBestWritesNothing() {
        // The four extra bytes give a rewrite away: a save would cut them off, even though it
        // wrote the same record.
        const QByteArray file = record(1) + QByteArray("\xaa\xbb\xcc\xdd", 4);
        start(file);
        throwAt(11, 182);
        QCOMPARE(f().m_streak, 1);
        QCOMPARE(readFile("Best.dat"), file);
    }

    void failedSaveKeepsOldRecord() {
        start(record(0));
        holdTarget(182);
        charge(11);
        {
            // The charge is done beforehand, so only the flight and the save run under the limit,
            // which is lifted before anything is checked.
            FileSizeLimit full(0);
            QVERIFY(m_clock.advanceUntil([this] { return ended(); }, 5000));
        }
        QCOMPARE(readFile("Best.dat"), record(0));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains("Best.dat"), qPrintable(m_errors.first()));
        // The new best stays in memory although the file still holds 0.
        QCOMPARE(f().m_best, 1);
        // The rest of that tick did not run: both labels keep their texts.
        QCOMPARE(ui().bestLabel->text(), QString("過去最高0回"));
        QCOMPARE(ui().streakLabel->text(), QString("0回連続殺し"));
        QDir dir(".");
        // The pattern also finds a half-written file left beside the record under a longer name,
        // hidden or not.
        QCOMPARE(dir.entryList({"Best.dat*"}, QDir::Files | QDir::Hidden), QStringList{"Best.dat"});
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
        // Armed first, since trigger() returns only after the box has closed.
        box.arm(answer);
        ui().resetBestAction->trigger();
        // Without this, a reset that asked nothing and did nothing would pass as answered with No.
        QVERIFY(box.seen);
        QCOMPARE(box.caption, QString("確認"));
        QCOMPARE(box.text, QString("本当に初期化しますか？"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.defaultButton, QString("はい(&Y)"));
        QCOMPARE(f().m_best, 4);
        QCOMPARE(ui().bestLabel->text(), QString("過去最高4回"));
        QCOMPARE(readFile("Best.dat"), record(4));
    }

    void resetAnsweredYes() {
        start(record(4));
        BoxAnswer box;
        box.arm("はい(&Y)");
        ui().resetBestAction->trigger();
        QVERIFY(box.seen);
        QCOMPARE(f().m_best, 0);
        QCOMPARE(ui().bestLabel->text(), QString("過去最高0回"));
        QCOMPARE(readFile("Best.dat"), record(0));
    }

    void resetDuringStreakComesBackAtNextAttempt() {
        start(record(0));
        for (int i = 0; i < 3; ++i) {
            throwAt(11, 182);
            retry();
        }
        throwAt(11, 182); // a fourth hit; the judge now stands still
        BoxAnswer box;
        box.arm("はい(&Y)");
        // The judge is stopped between attempts, so the zero stands for now. After the retry its
        // first tick finds the kept streak of 4 above the best of 0 and saves 4.
        ui().resetBestAction->trigger();
        QCOMPARE(ui().bestLabel->text(), QString("過去最高0回"));
        QCOMPARE(readFile("Best.dat"), record(0));
        retry();
        m_clock.advance(16);
        QCOMPARE(ui().bestLabel->text(), QString("過去最高4回"));
        QCOMPARE(readFile("Best.dat"), record(4));
    }

    void brokenPosesAreReportedAndTheGameGoesOn_data() {
        // Each of these poses is loaded once in a single hit, Tame.bmp at the press and the other
        // two at its end, so exactly one message is expected.
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QByteArray>("content"); // null: the file is missing
        QTest::newRow("Tame.bmp missing") << "Tame.bmp" << QByteArray();
        QTest::newRow("Seiko.bmp not a bitmap") << "Seiko.bmp" << QByteArray("GIF89a not a bmp");
        QTest::newRow("Die.bmp empty") << "Die.bmp" << QByteArray("");
    }
    void brokenPosesAreReportedAndTheGameGoesOn() {
        QFETCH(QString, pose);
        QFETCH(QByteArray, content);
        start();
        // Changed only after the window has been built, so that the failure comes when the pose is
        // needed.
        QFile::remove(pose);
        if (!content.isNull())
            writeFile(pose, content);
        throwAt(11, 182);
        QVERIFY(ended()); // the retry button shows whatever failed
        // The hit counts although its picture could not be shown.
        QCOMPARE(f().m_streak, 1);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(pose), qPrintable(m_errors.first()));
        retry();
        QVERIFY(f().judgeTimer->isEnabled());
    }

    void poseIsReadAfreshEachTime() {
        start();
        // QFile::copy does not overwrite, so the old file has to go first.
        QFile::remove("Tame.bmp");
        QFile::copy("Die.bmp", "Tame.bmp");
        press();
        // A picture kept from the start would still show the old pose here.
        QVERIFY(shows(ui().thrower, "Die.bmp"));
    }
};

GERAPON_TEST_MAIN(GameTest)
#include "tst_game.moc"
