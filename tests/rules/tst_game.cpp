// The game's rules in virtual time, with no window: what each rule shows, and Best.dat.
#include "support/AsPlayer.h"
#include "support/GameRig.h"
#include "support/Player.h"
#include "support/TestFiles.h"

#include "platform/core/SafeSave.h"
#include "record/BestFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

using TestFiles::record;

class GameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<GameRig> m_rig;

    // A fresh game with a Best.dat holding `best`, or none when it is null.
    void start(const QByteArray& best = record(0),
               const Game::Playfield& playfield = Game::Playfield{}) {
        m_rig.reset();
        QFile::remove("Best.dat");
        if (!best.isNull())
            QVERIFY(TestFiles::write("Best.dat", best));
        m_rig = std::make_unique<GameRig>(playfield);
    }

    GameRig& rig() { return *m_rig; }
    const Game& g() { return m_rig->game; }
    bool ended() { return rig().retryVisible(); }
    QPoint ball() { return rig().position(Actor::Ball); }
    int targetLeft() { return rig().position(Actor::Target).x(); }
    bool shows(Actor actor, const QString& pose) { return rig().pose(actor) == pose; }

    // `name` in the current folder, as the messages name it.
    static QString here(const QString& name) { return QDir::current().filePath(name); }
#ifdef Q_OS_UNIX
    static ino_t inodeOf(const char* name) {
        struct stat st;
        return ::stat(name, &st) == 0 ? st.st_ino : 0;
    }
    static int modeOf(const QString& name) {
        struct stat st;
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    // Sets or clears the file's immutable flag, which only root may do.
    static bool setImmutable(const char* name, bool on) {
        const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                           ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        errno = error;
        return done;
    }
#endif

    Player player() {
        return Player(rig().clock, {[this] { rig().press(); }, [this] { rig().release(); },
                                    [this] { rig().timer(GameTimer::Walk).setEnabled(false); },
                                    [this] { return targetLeft(); }, [this] { return ended(); }});
    }
    // Holds the charge button for exactly `power` gauge ticks and lets go.
    void charge(int power) {
        player().charge(power);
        QCOMPARE(g().power(), power);
    }
    // Lets the target walk to `left` and stops it there, as if caught between two steps.
    void holdTarget(int left) {
        QVERIFY(player().holdTarget(left));
    }
    // Throws with `power` at a target held at `left` and runs until the attempt ends.
    void throwAt(int power, int left) {
        QVERIFY(player().throwAt(power, left));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanup() {
        m_rig.reset();
        QDir().rmdir("Best.dat");
    }

    void startScene() {
        start(record(7));
        QCOMPARE(rig().position(Actor::Target), QPoint(82, 200));
        QCOMPARE(ball(), QPoint(504, 200));
        QVERIFY(!rig().ballVisible());
        QCOMPARE(rig().gaugeTop(), 296);
        QCOMPARE(rig().gaugeHeight(), 1);
        QVERIFY(!ended());
        QCOMPARE(rig().label(GameLabel::Streak), QString("0回連続殺し"));
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高7回"));
        QCOMPARE(rig().posesShown(), 0); // both figures show their start pictures
        QVERIFY(rig().timer(GameTimer::Walk).isEnabled() &&
                rig().timer(GameTimer::Judge).isEnabled());
    }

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
        rig().clock.advance(qint64(ticks) * 200);
        QCOMPARE(targetLeft(), left);
        QCOMPARE(rig().position(Actor::Target).y(), 200);
    }

    void knockedBackTargetTurnsAtOnce() {
        Game::Playfield knockedBack;
        knockedBack.target = {-38, 200};
        start(record(0), knockedBack);
        rig().clock.advance(200);
        QCOMPARE(targetLeft(), -28);
        QCOMPARE(g().walkDirection(), Game::WalkDirection::Right);
    }

    void pressCharges() {
        start();
        QVERIFY(!shows(Actor::Thrower, "Tame.bmp"));
        rig().press();
        QVERIFY(g().charged());
        QVERIFY(rig().timer(GameTimer::Gauge).isEnabled());
        QVERIFY(shows(Actor::Thrower, "Tame.bmp"));
        rig().clock.advance(Player::holdTime(3));
        rig().release();
        QCOMPARE(g().power(), 3);
        QVERIFY(!rig().timer(GameTimer::Gauge).isEnabled());
        QVERIFY(rig().timer(GameTimer::Throw).isEnabled());
    }

    void secondPressChangesNothing() {
        start();
        rig().press();
        rig().clock.advance(Player::holdTime(2));
        const int poses = rig().posesShown();
        rig().press();
        QCOMPARE(rig().posesShown(), poses); // not even the picture is read again
        rig().clock.advance(Player::holdTime(1));
        QCOMPARE(g().power(), 3); // the gauge runs on from the first press
    }

    void releaseWithoutPressDoesNothing() {
        start();
        rig().release();
        QVERIFY(!rig().timer(GameTimer::Throw).isEnabled());
    }

    void gaugeGrowsWhileHeld() {
        start();
        charge(12);
        QCOMPARE(rig().gaugeTop(), 176);
        QCOMPARE(rig().gaugeHeight(), 121);
        QVERIFY(rig().clock.advanceUntil([this] { return g().flightTick() == 2; }, 5000));
        QCOMPARE(ball().x(), 504 - 2 * 36);
    }

    void releaseBeforeFirstGaugeTick() {
        start();
        rig().press();
        rig().release();
        QCOMPARE(g().power(), 0);
        QVERIFY(rig().clock.advanceUntil([this] { return ended(); }, 5000));
        QCOMPARE(g().flightTick(), 10);
        QCOMPARE(ball(), QPoint(504, 475));
    }

    void throwFrames() {
        start();
        charge(5);
        const qint64 released = rig().clock.now();
        const auto at = [&](qint64 ms) { rig().clock.advance(released + ms - rig().clock.now()); };
        at(299);
        QCOMPARE(g().throwFrame(), 0);
        at(300);
        QVERIFY(shows(Actor::Thrower, "Nage1.bmp"));
        at(600);
        QVERIFY(shows(Actor::Thrower, "Nage2.bmp"));
        QVERIFY(!rig().ballVisible());
        at(900);
        QVERIFY(shows(Actor::Thrower, "Nage3.bmp"));
        QVERIFY(rig().ballVisible());
        QCOMPARE(ball(), QPoint(504, 200));
        QVERIFY(rig().timer(GameTimer::Flight).isEnabled());
        QCOMPARE(g().flightTick(), 0);
        at(1000);
        QCOMPARE(g().flightTick(), 1);
        at(1200);
        QCOMPARE(g().throwFrame(), 4);
        QVERIFY(!rig().timer(GameTimer::Throw).isEnabled());
        QVERIFY(shows(Actor::Thrower, "Nage3.bmp"));
    }

    void releaseAfterThrowRestartsTimerHarmlessly() {
        start();
        charge(5);
        rig().clock.advance(1200);
        QVERIFY(!rig().timer(GameTimer::Throw).isEnabled());
        rig().release();
        QVERIFY(rig().timer(GameTimer::Throw).isEnabled());
        const int poses = rig().posesShown();
        rig().clock.advance(300);
        QCOMPARE(g().throwFrame(), 5);
        QCOMPARE(rig().posesShown(), poses);
        QVERIFY(rig().timer(GameTimer::Throw).isEnabled());
        QVERIFY(rig().timer(GameTimer::Flight).isEnabled());
    }

    void flight_data() {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("top");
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
        QVERIFY(rig().clock.advanceUntil([&] { return g().flightTick() == tick; }, 5000));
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
        QTest::newRow("8: wall, late") << 8 << 82 << false << 9 << QPoint(288, 275) << 82;
        QTest::newRow("9: wall, falling") << 9 << 82 << false << 8 << QPoint(288, 140) << 82;
        QTest::newRow("10: wall's left edge") << 10 << 82 << false << 8 << QPoint(264, 140) << 82;
        QTest::newRow("11: hit") << 11 << 182 << true << 9 << QPoint(207, 275) << 142;
        QTest::newRow("16: hit at the target's left reach")
            << 16 << 82 << true << 9 << QPoint(72, 275) << 42;
        // One pixel past the right reach at tick 9; it comes down on the target at tick 10, but
        // on the ground too.
        QTest::newRow("14: past the right reach, then hit and ground")
            << 14 << 72 << false << 10 << QPoint(84, 475) << 32;
        QTest::newRow("11: hit and ground, the miss wins")
            << 11 << 142 << false << 10 << QPoint(174, 475) << 102;
        for (int p = 34; p <= 40; ++p)
            QTest::addRow("%d: wall, rising", p)
                << p << 82 << false << 2 << QPoint(504 - 6 * p, 135) << 82;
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
        QCOMPARE(g().flightTick(), tick);
        QCOMPARE(this->ball(), ball);
        QCOMPARE(targetLeft(), targetAfter);
        QCOMPARE(g().streak(), hit ? 1 : 0);
        QVERIFY(shows(Actor::Thrower, hit ? "Seiko.bmp" : "Sippai.bmp"));
        QVERIFY(shows(Actor::Target, hit ? "Die.bmp" : "Oyaji.bmp"));
        QVERIFY(!rig().timer(GameTimer::Walk).isEnabled());
        QVERIFY(!rig().timer(GameTimer::Flight).isEnabled());
        QVERIFY(!rig().timer(GameTimer::Judge).isEnabled());
        QVERIFY(rig().errors.isEmpty());
    }

    // One judge tick on a ball placed by hand, each bound one pixel inside and one outside. The
    // target stands at 100, 200, clear of the wall; for the wall and the ground it stands far off.
    void judgeBounds_data() {
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<QString>("outcome");
        const QPoint near(100, 200);
        const QPoint away(-500, 200);
        QTest::newRow("right reach") << near << QPoint(153, 250) << "hit";
        QTest::newRow("past the right reach") << near << QPoint(154, 250) << "";
        QTest::newRow("left reach") << near << QPoint(90, 250) << "hit";
        QTest::newRow("past the left reach") << near << QPoint(89, 250) << "";
        QTest::newRow("down at the target's top") << near << QPoint(120, 200) << "hit";
        QTest::newRow("above the target's top") << near << QPoint(120, 199) << "";
        QTest::newRow("wall's left edge") << away << QPoint(264, 200) << "miss";
        QTest::newRow("left of the wall") << away << QPoint(263, 200) << "";
        QTest::newRow("pixel past the wall's right edge") << away << QPoint(305, 200) << "miss";
        QTest::newRow("right of the wall") << away << QPoint(306, 200) << "";
        QTest::newRow("wall, 10 below its top") << away << QPoint(280, 122) << "miss";
        QTest::newRow("wall, 11 below its top") << away << QPoint(280, 121) << "";
        QTest::newRow("on the ground") << away << QPoint(400, 296) << "miss";
        QTest::newRow("just above the ground") << away << QPoint(400, 295) << "";
    }
    void judgeBounds() {
        QFETCH(QPoint, target);
        QFETCH(QPoint, ball);
        QFETCH(QString, outcome);
        Game::Playfield placed;
        placed.target = target;
        placed.ball = ball;
        placed.ballVisible = true;
        start(record(0), placed);
        rig().clock.advance(Player::holdTime(1)); // one judge tick, before any walk
        QCOMPARE(ended(), !outcome.isEmpty());
        QCOMPARE(g().streak(), outcome == "hit" ? 1 : 0);
        QCOMPARE(targetLeft(), target.x() - (outcome == "hit" ? 40 : 0));
        if (!outcome.isEmpty())
            QVERIFY(shows(Actor::Thrower, outcome == "hit" ? "Seiko.bmp" : "Sippai.bmp"));
    }

    // Holding the charge button for a time gives one unit of power per 16 ms, whatever the gauge
    // timer asks for.
    void gaugePacing_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("power");
        QTest::newRow("15 ms") << 15 << 0;
        QTest::newRow("16 ms") << 16 << 1;
        QTest::newRow("160 ms") << 160 << 10;
        QTest::newRow("1 s") << 1000 << 62;
        // No upper limit: past 99 and on, the gauge growing past the window's top.
        QTest::newRow("2 s") << 2000 << 125;
        QTest::newRow("30 s") << 30000 << 1875;
    }
    void gaugePacing() {
        QFETCH(int, heldMs);
        QFETCH(int, power);
        start();
        rig().press();
        rig().clock.advance(heldMs);
        rig().release();
        QCOMPARE(g().power(), power);
        QCOMPARE(rig().gaugeTop(), 296 - 10 * power);
        QCOMPARE(rig().gaugeHeight(), 1 + 10 * power);
    }

    // While nothing the judge reads can change, its timer sleeps: a waiting game costs the
    // machine the walk alone.
    void judgeSleepsWhileNothingCanMeet() {
        start();
        int judged = 0;
        connect(&rig().timer(GameTimer::Judge), &IntervalTimer::tick, this, [&] { ++judged; });
        rig().clock.advance(10000); // waiting: the target walks, the ball rests
        QCOMPARE(judged, 0);
        player().charge(10);
        QVERIFY(rig().clock.advanceUntil([this] { return g().flightTick() == 1; }, 5000));
        QCOMPARE(judged, 0);
        QVERIFY(rig().timer(GameTimer::Judge).isEnabled());
        QVERIFY(rig().timer(GameTimer::Judge).isAsleep());
    }

    // The judge left asleep changes nothing the player sees, nor when: the same attempts with
    // the judge woken after every tick and move show the same effects at the same moments.
    void sleepingJudgeChangesNothing() {
        QStringList runs[2];
        for (const bool wakeful : {false, true}) {
            start();
            QRandomGenerator random(4711);
            const auto play = [&](qint64 ms) {
                if (!wakeful) {
                    rig().clock.advance(ms);
                    return;
                }
                rig().timer(GameTimer::Judge).setAsleep(false);
                rig().clock.advanceUntil(
                    [this] {
                        rig().timer(GameTimer::Judge).setAsleep(false);
                        return false;
                    },
                    ms);
            };
            const auto move = [&](void (GameRig::*what)()) {
                (rig().*what)();
                if (wakeful)
                    rig().timer(GameTimer::Judge).setAsleep(false);
            };
            for (int attempt = 0; attempt < 300; ++attempt) {
                play(random.bounded(3000));
                move(&GameRig::press);
                play(random.bounded(4) == 0 ? random.bounded(1300) : random.bounded(140, 220));
                move(&GameRig::release);
                play(3000 + random.bounded(500));
                if (random.bounded(10) == 0)
                    move(&GameRig::resetBest);
                move(&GameRig::retry);
            }
            runs[wakeful] = rig().effects();
        }
        QCOMPARE(runs[0].size(), runs[1].size());
        for (qsizetype i = 0; i < runs[0].size(); ++i)
            QCOMPARE(runs[0][i], runs[1][i]);
        QVERIFY(runs[0].filter("Seiko.bmp").size() > 20); // the mix had hits in it
    }

    // A hit with the record in each state a player's folder may hold: the new best is shown and
    // written in the tick of the hit, the record is saved whole as 4 bytes, nothing is written
    // for a streak that only equals the best, and no temporary file stays beside it.
    void aHitAndTheRecord_data() {
        QTest::addColumn<QByteArray>("file"); // null: there is none
        QTest::addColumn<int>("best");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("best 0: the first hit is the new best") << record(0) << 1 << record(1);
        QTest::newRow("no record: the first hit makes it") << QByteArray() << 1 << record(1);
        QTest::newRow("8 bytes: saved as 4") << record(0) + record(9) << 1 << record(1);
        const QByteArray equal = record(1) + QByteArray("\xaa\xbb\xcc\xdd", 4);
        QTest::newRow("equalling the best writes nothing") << equal << 1 << equal;
    }
    void aHitAndTheRecord() {
        QFETCH(QByteArray, file);
        QFETCH(int, best);
        QFETCH(QByteArray, saved);
        start(file);
        QCOMPARE(rig().errors.size(), file.isNull() ? 1 : 0); // a missing record is reported
        QCOMPARE(QFile::exists("Best.dat"), !file.isNull());  // and not made by reading it
        rig().errors.clear();
        throwAt(11, 182);
        // advanceUntil stopped right after the tick that ended the attempt
        QCOMPARE(g().streak(), 1);
        QCOMPARE(g().best(), best);
        QCOMPARE(rig().label(GameLabel::Streak), QString("1回連続殺し"));
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高%1回").arg(best));
        QCOMPARE(TestFiles::read("Best.dat"), saved);
        QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"Best.dat"});
        QVERIFY(rig().errors.isEmpty());
    }

    void missAfterThreeHits() {
        start();
        for (int i = 0; i < 3; ++i) {
            throwAt(11, 182);
            rig().retry();
        }
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高3回"));
        throwAt(0, 82);
        QCOMPARE(rig().label(GameLabel::Streak), QString("0回連続殺し"));
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高3回"));
        QCOMPARE(g().best(), 3);
        QCOMPARE(TestFiles::read("Best.dat"), record(3));
    }

    void newAttempt() {
        start();
        throwAt(11, 182);
        const QString streak = rig().label(GameLabel::Streak);
        const QString best = rig().label(GameLabel::Best);
        rig().retry();
        QVERIFY(!ended());
        QCOMPARE(targetLeft(), 142); // keeps its knock-back
        QCOMPARE(rig().position(Actor::Target).y(), 200);
        QCOMPARE(ball(), QPoint(504, 200));
        QVERIFY(!rig().ballVisible());
        QCOMPARE(rig().gaugeTop(), 296);
        QCOMPARE(rig().gaugeHeight(), 1);
        QVERIFY(shows(Actor::Thrower, "Nage1.bmp"));
        QVERIFY(shows(Actor::Target, "Oyaji.bmp"));
        QCOMPARE(g().power(), 0);
        QVERIFY(!g().charged());
        QCOMPARE(g().throwFrame(), 0);
        QCOMPARE(g().flightTick(), 0);
        QCOMPARE(g().walkDirection(), Game::WalkDirection::Left);
        QCOMPARE(g().streak(), 1);
        QVERIFY(rig().timer(GameTimer::Walk).isEnabled() &&
                rig().timer(GameTimer::Judge).isEnabled());
        QVERIFY(!rig().timer(GameTimer::Gauge).isEnabled() &&
                !rig().timer(GameTimer::Throw).isEnabled() &&
                !rig().timer(GameTimer::Flight).isEnabled());
        QCOMPARE(rig().label(GameLabel::Streak), streak);
        QCOMPARE(rig().label(GameLabel::Best), best);
    }

    void newAttemptAfterLongCharge() {
        start();
        throwAt(60, 82); // gauge far above the window, ball far off to the left
        QVERIFY(rig().gaugeTop() < 0);
        rig().retry();
        QCOMPARE(rig().gaugeTop(), 296);
        QCOMPARE(rig().gaugeHeight(), 1);
        QCOMPARE(ball(), QPoint(504, 200));
    }

    // The record read at start. A record that cannot be read is reported, naming the folder it
    // was looked for in, and the best stays 0 (also when a short record gave some bytes).
    void bestRecordOnLoad_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("best");
        QTest::addColumn<QString>("message"); // after the folder; empty when there is none
        QTest::newRow("5") << record(5) << 5 << QString();
        QTest::newRow("8 bytes") << (record(7) + record(9)) << 7 << QString();
        QTest::newRow("-1") << record(-1) << -1 << QString();
        QTest::newRow("missing") << QByteArray() << 0
                                 << "Best.dat を開けません: ファイルが見つかりません";
        QTest::newRow("2 bytes") << QByteArray("\x07\x00", 2) << 0
                                 << "Best.dat を読み込めません: 記録が 2 バイトしかありません";
        QTest::newRow("3 bytes") << QByteArray("\x07\x00\x00", 3) << 0
                                 << "Best.dat を読み込めません: 記録が 3 バイトしかありません";
        QTest::newRow("empty") << QByteArray("") << 0 << "Best.dat を読み込めません: 記録が空です";
    }
    void bestRecordOnLoad() {
        QFETCH(QByteArray, file);
        QFETCH(int, best);
        QFETCH(QString, message);
        start(file);
        QCOMPARE(g().best(), best);
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高%1回").arg(best));
        QCOMPARE(rig().errors, message.isEmpty() ? QStringList()
                                                 : QStringList{QDir::current().filePath(message)});
        // The start state is set whatever happened to the record.
        QCOMPARE(g().walkDirection(), Game::WalkDirection::Left);
        QVERIFY(rig().timer(GameTimer::Walk).isEnabled() &&
                rig().timer(GameTimer::Judge).isEnabled());
    }

    void negativeBestIsRewrittenAtFirstJudgeTick() {
        start(record(-1));
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高-1回"));
        rig().clock.advance(IntervalTimer::kGranularityMs); // the first judge tick
        QCOMPARE(g().best(), 0);
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高0回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
    }

#ifdef Q_OS_UNIX
    void failedSaveKeepsOldRecord() {
        start(record(0));
        holdTarget(182);
        charge(11);
        {
            FileSizeLimit full(0);
            QVERIFY(rig().clock.advanceUntil([this] { return ended(); }, 5000));
        }
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
        QCOMPARE(rig().errors.size(), 1);
        QVERIFY2(rig().errors.first().contains("Best.dat"), qPrintable(rig().errors.first()));
        QCOMPARE(g().best(), 1);
        // The rest of that tick did not run: both labels keep their texts.
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高0回"));
        QCOMPARE(rig().label(GameLabel::Streak), QString("0回連続殺し"));
        QDir dir(".");
        QCOMPARE(dir.entryList({"*Best.dat*"}, QDir::Files | QDir::Hidden),
                 QStringList{"Best.dat"});
    }

    // Anything but a regular file under the record's name is refused at once, when reading as
    // when saving, and stays as it was.
    void recordThatIsNotARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loadError");
        QTest::addColumn<QString>("saveError");
        const QString notRegular = "通常のファイルではありません";
        QTest::newRow("FIFO") << "fifo"
                              << "Best.dat を開けません: " + notRegular
                              << "Best.dat を書き込めません: " + notRegular;
        QTest::newRow("link to a device")
            << "device"
            << "Best.dat を開けません: " + notRegular << "Best.dat を書き込めません: " + notRegular;
        QTest::newRow("folder") << "folder"
                                << "Best.dat を開けません: 同じ名前のフォルダーがあります"
                                << "Best.dat を書き込めません: 同じ名前のフォルダーがあります";
    }
    void recordThatIsNotARegularFile() {
        QFETCH(QString, kind);
        QFETCH(QString, loadError);
        QFETCH(QString, saveError);
        // The messages name the folder the game looked in.
        loadError = QDir::current().filePath(loadError);
        saveError = QDir::current().filePath(saveError);
        m_rig.reset();
        QVERIFY(TestFiles::makeSpecial("Best.dat", kind));
        const QString before = TestFiles::kindOf("Best.dat");
        m_rig = std::make_unique<GameRig>();
        QCOMPARE(rig().errors, QStringList{loadError});
        QCOMPARE(g().best(), 0);
        rig().resetBest();
        QCOMPARE(rig().errors, (QStringList{loadError, saveError}));
        QCOMPARE(TestFiles::kindOf("Best.dat"), before);
    }

    // The player's own link to a file of theirs, here or in another folder, is read and saved
    // through: the file it names is replaced, in its own folder, and the link stays.
    void recordBehindALinkIsReadAndSavedThroughIt_data() {
        QTest::addColumn<QString>("recordFile");
        QTest::newRow("beside it") << "record.dat";
        QTest::newRow("in another folder") << "records/mine.dat";
    }
    void recordBehindALinkIsReadAndSavedThroughIt() {
        QFETCH(QString, recordFile);
        m_rig.reset();
        QFile::remove("Best.dat");
        QVERIFY(QDir().mkpath(QFileInfo(recordFile).path()));
        QVERIFY(TestFiles::write(recordFile, record(5)));
        QVERIFY(QFile::link(recordFile, "Best.dat"));
        const QString target = QFileInfo(recordFile).absoluteFilePath();
        m_rig = std::make_unique<GameRig>();
        // The file written, and so the folder synced after the rename, is the link's target.
        QCOMPARE(SafeSave::target(rig().record).shownPath(), target);
        QCOMPARE(g().best(), 5);
        rig().resetBest();
        QVERIFY(rig().errors.isEmpty());
        QCOMPARE(TestFiles::read(recordFile), record(0));
        QCOMPARE(TestFiles::kindOf("Best.dat"), "link to " + target);
        for (const QString& folder : {QString("."), QFileInfo(target).path()})
            QCOMPARE(QDir(folder).entryList({".gerapon-*"}, QDir::Files | QDir::Hidden),
                     QStringList());
        QFile::remove("Best.dat");
        QFile::remove(recordFile);
        QDir().rmdir("records");
    }

    // A link someone else made, or one in someone else's folder, is never written through: an
    // admin running the game in a player's folder would overwrite whatever it names. The save is
    // refused naming the record; the link and the file it names stay as they were.
    void someoneElsesLinkIsNotWrittenThrough_data() {
        QTest::addColumn<bool>("otherUsersLink");
        QTest::addColumn<bool>("otherUsersFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another user's link") << true << false << "ほかのユーザーのリンクです";
        QTest::newRow("in another user's folder")
            << false << true << "ほかのユーザーのフォルダーにあるリンクです";
    }
    void someoneElsesLinkIsNotWrittenThrough() {
        QFETCH(bool, otherUsersLink);
        QFETCH(bool, otherUsersFolder);
        QFETCH(QString, reason);
        if (::geteuid() != 0)
            QSKIP("only root can give a link or a folder to another user");
        m_rig.reset();
        QFile::remove("Best.dat");
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("theirs.dat");
        QVERIFY(TestFiles::write(victim, record(7)));
        QVERIFY(QFile::link(victim, "Best.dat"));
        const QByteArray here = QFile::encodeName(QDir::currentPath());
        if (otherUsersLink)
            QCOMPARE(::lchown("Best.dat", 4242, 4242), 0);
        if (otherUsersFolder)
            QCOMPARE(::chown(here.constData(), 4242, 4242), 0);
        m_rig = std::make_unique<GameRig>();
        rig().resetBest();
        if (otherUsersFolder)
            QCOMPARE(::chown(here.constData(), 0, 0), 0);
        QCOMPARE(rig().errors,
                 QStringList{QDir::current().filePath("Best.dat を書き込めません: ") + reason});
        QCOMPARE(TestFiles::read(victim), record(7));
        QCOMPARE(TestFiles::kindOf("Best.dat"), "link to " + victim);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"theirs.dat"});
        QFile::remove("Best.dat");
    }

    // A record its owner made read-only is refused at the start (it is opened for reading and
    // writing) and never replaced: each save fails with a box, and the file keeps its record,
    // its mode and its place. Run as a player, whom the mode binds.
    void readOnlyRecordIsRefusedAndKept_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("in the player's folder") << false;
        QTest::newRow("in a read-only folder") << true;
    }
    void readOnlyRecordIsRefusedAndKept() {
        GERAPON_AS_PLAYER();
        QFETCH(bool, readOnlyFolder);
        m_rig.reset();
        QFile::remove("Best.dat"); // the last row's, read-only
        QVERIFY(TestFiles::write("Best.dat", record(5)));
        const ino_t inode = inodeOf("Best.dat");
        QCOMPARE(::chmod("Best.dat", 0444), 0);
        if (readOnlyFolder)
            QCOMPARE(::chmod(".", 0555), 0);
        const auto writable = qScopeGuard([] { ::chmod(".", 0700); });
        m_rig = std::make_unique<GameRig>();
        const QString opening = here("Best.dat を開けません: アクセスが拒否されました");
        const QString saving = here("Best.dat を書き込めません: アクセスが拒否されました");
        QCOMPARE(rig().errors, QStringList{opening});
        QCOMPARE(g().best(), 0);
        throwAt(11, 182); // a hit: a new best of 1
        QCOMPARE(g().best(), 1);
        rig().resetBest();
        QCOMPARE(rig().errors, (QStringList{opening, saving, saving}));
        QCOMPARE(TestFiles::read("Best.dat"), record(5));
        QCOMPARE(inodeOf("Best.dat"), inode);
        QCOMPARE(modeOf("Best.dat"), 0444);
        QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"Best.dat"});
    }

    // Root may write any file, yet a record its owner protected stays as it is: the owner's
    // missing write bit is the player's word, and an immutable file is the system's.
    void recordProtectedFromRootIsKept_data() {
        QTest::addColumn<QString>("protection");
        QTest::newRow("read-only, another user's") << "read-only";
        QTest::newRow("immutable") << "immutable";
    }
    void recordProtectedFromRootIsKept() {
        QFETCH(QString, protection);
        if (::geteuid() != 0)
            QSKIP("root's own case: a player is bound by the mode already");
        start(record(5));
        m_rig.reset();
        if (protection == "read-only") {
            QCOMPARE(::chown("Best.dat", 4242, 4343), 0);
            QCOMPARE(::chmod("Best.dat", 0444), 0);
        } else if (!setImmutable("Best.dat", true)) {
            // Root in a user namespace (a clean-chroot package build) may not set the flag,
            // and some file systems cannot hold it.
            const QByteArray why =
                QByteArray("this root cannot make a file immutable here: ") + std::strerror(errno);
            if (qEnvironmentVariableIsSet("GERAPON_TESTS_NO_SKIP"))
                QFAIL(why.constData());
            QSKIP(why.constData());
        }
        const auto mutableAgain = qScopeGuard([] { setImmutable("Best.dat", false); });
        m_rig = std::make_unique<GameRig>();
        throwAt(11, 182);
        QCOMPARE(rig().errors,
                 (QStringList{here("Best.dat を開けません: アクセスが拒否されました"),
                              here("Best.dat を書き込めません: アクセスが拒否されました")}));
        QCOMPARE(TestFiles::read("Best.dat"), record(5));
        QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"Best.dat"});
    }

    // A record the player may write, in a folder where no file can be made beside it: it is
    // written in place, as the game always saved it.
    void writableRecordInAReadOnlyFolderIsWrittenInPlace() {
        GERAPON_AS_PLAYER();
        start(record(5));
        const ino_t inode = inodeOf("Best.dat");
        QCOMPARE(::chmod(".", 0555), 0);
        const auto writable = qScopeGuard([] { ::chmod(".", 0700); });
        rig().resetBest();
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
        QCOMPARE(inodeOf("Best.dat"), inode);
    }

    // The new record takes the old one's owner, group, mode and ACL; one it takes from its
    // folder's default ACL goes. Root saves another user's record here.
    void saveKeepsTheRecordsModeOwnerAndAcl_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("acl");
        QTest::newRow("owner only") << 0600 << "";
        QTest::newRow("group may write") << 0664 << "";
        QTest::newRow("another user may write, by an ACL") << 0640 << "file";
        QTest::newRow("none, in a folder with a default ACL") << 0644 << "folder";
    }
    void saveKeepsTheRecordsModeOwnerAndAcl() {
        QFETCH(int, mode);
        QFETCH(QString, acl);
        const bool root = ::geteuid() == 0;
        start(record(0));
        QCOMPARE(::chmod("Best.dat", mode), 0);
        if (acl == "file")
            QVERIFY(TestFiles::grant("Best.dat", 4545, 6));
        if (acl == "folder")
            QVERIFY(TestFiles::grant(".", 4545, 7, true));
        const auto noDefault = qScopeGuard([] { ::removexattr(".", "system.posix_acl_default"); });
        if (root)
            QCOMPARE(::chown("Best.dat", 4242, 4343), 0);
        const QByteArray aclBefore = TestFiles::acl("Best.dat");
        const int modeBefore = modeOf("Best.dat"); // an ACL's mask shows in the group's bits
        const ino_t inode = inodeOf("Best.dat");
        throwAt(11, 182);
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read("Best.dat"), record(1));
        QVERIFY(inodeOf("Best.dat") != inode); // replaced, not rewritten
        QCOMPARE(modeOf("Best.dat"), modeBefore);
        QCOMPARE(TestFiles::acl("Best.dat"), aclBefore);
        QCOMPARE(TestFiles::acl("Best.dat").isEmpty(), acl != "file");
        if (root) {
            struct stat st;
            QCOMPARE(::stat("Best.dat", &st), 0);
            QCOMPARE(st.st_uid, uid_t(4242));
            QCOMPARE(st.st_gid, gid_t(4343));
        }
    }

    // The link's target is found as the system finds it when the record is read: a ".." after
    // a linked folder leads out of the folder it links to, and the file saved is the file read.
    void recordBehindALinkThroughALinkedFolder() {
        m_rig.reset();
        QFile::remove("Best.dat");
        QTemporaryDir elsewhere;
        QVERIFY(QDir(elsewhere.path()).mkdir("inner"));
        QVERIFY(TestFiles::write(elsewhere.filePath("real.dat"), record(5)));
        QVERIFY(TestFiles::write("real.dat", record(9))); // what the words alone would name
        QVERIFY(QFile::link(elsewhere.filePath("inner"), "sub"));
        QVERIFY(QFile::link("sub/../real.dat", "Best.dat"));
        const auto cleanUp = qScopeGuard([] {
            for (const char* name : {"Best.dat", "sub", "real.dat"})
                QFile::remove(name);
        });
        m_rig = std::make_unique<GameRig>();
        QCOMPARE(g().best(), 5);
        rig().resetBest();
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read(elsewhere.filePath("real.dat")), record(0));
        QCOMPARE(TestFiles::read("real.dat"), record(9));
        m_rig = std::make_unique<GameRig>();
        QCOMPARE(g().best(), 0); // the reset stuck
    }

    // The record is saved in the folder the game started in, whatever its path names by then:
    // here the folder was moved away and a link to another player's folder put in its place.
    void savesStayInTheFolderTheGameStartedIn() {
        m_rig.reset();
        const QString top = QDir::currentPath();
        QVERIFY(QDir().mkdir("game") && QDir().mkdir("other"));
        QVERIFY(TestFiles::write("game/Best.dat", record(5)));
        QVERIFY(TestFiles::write("other/Best.dat", record(7)));
        const auto back = qScopeGuard([top] {
            QDir::setCurrent(top);
            QFile::remove("game");
            QDir("game.moved").removeRecursively();
            QDir("other").removeRecursively();
        });
        QVERIFY(QDir::setCurrent("game"));
        m_rig = std::make_unique<GameRig>();
        QCOMPARE(g().best(), 5);
        QVERIFY(QDir(top).rename("game", "game.moved"));
        QVERIFY(QFile::link(top + "/other", top + "/game"));
        QVERIFY(QDir::setCurrent(top + "/game")); // now names the other folder
        rig().resetBest();
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read(top + "/game.moved/Best.dat"), record(0));
        QCOMPARE(TestFiles::read(top + "/other/Best.dat"), record(7));
        QCOMPARE(QDir(top + "/other").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Best.dat"});
    }

    // A folder named in bytes of another encoding (a Japanese archive unpacked byte for byte):
    // the record is read and saved there as anywhere else.
    void folderNamedInShiftJisBytes() {
        m_rig.reset();
        const QByteArray name("\x83\x51\x83\x89\x83\x7c\x83\x93"); // ゲラポン in Shift_JIS
        QCOMPARE(::mkdir(name.constData(), 0755), 0);
        const QString top = QDir::currentPath();
        QCOMPARE(::chdir(name.constData()), 0);
        const auto back = qScopeGuard([&] {
            QDir::setCurrent(top);
            ::unlink((name + "/Best.dat").constData());
            ::rmdir(name.constData());
        });
        QVERIFY(TestFiles::write("Best.dat", record(5)));
        m_rig = std::make_unique<GameRig>();
        QCOMPARE(g().best(), 5);
        rig().resetBest();
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
    }

    // Run by root in a player's folder while the player swaps Best.dat for a link to root's file
    // and back, over and over: whatever the timing, nothing is written through the link, and
    // the record in place is always the player's.
    void aLinkSwappedInDuringSavesIsNeverWrittenThrough() {
        if (::geteuid() != 0)
            QSKIP("only root can play in another user's folder");
        m_rig.reset();
        QTemporaryDir player, rootsOwn;
        const QString victim = rootsOwn.filePath("secret");
        QVERIFY(TestFiles::write(victim, "root's\n"));
        QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const QByteArray folder = QFile::encodeName(player.path());
        QCOMPARE(::chown(folder.constData(), 4242, 4242), 0);
        const auto playerMakes = [&](const char* name, bool link) {
            const QByteArray path = folder + '/' + name;
            if (link)
                return ::symlink(QFile::encodeName(victim).constData(), path.constData()) == 0 &&
                       ::lchown(path.constData(), 4242, 4242) == 0;
            return TestFiles::write(QFile::decodeName(path), record(3)) &&
                   ::chown(path.constData(), 4242, 4242) == 0;
        };
        QVERIFY(playerMakes("Best.dat", false));
        std::atomic<int> swaps = 0;
        std::thread swapper([&] {
            for (bool link = true; swaps < 1000; link = !link, ++swaps)
                if (playerMakes("swap", link))
                    ::rename((folder + "/swap").constData(), (folder + "/Best.dat").constData());
        });
        const FileAt best = BestFile::in(OpenFolder::open(folder));
        for (int i = 0; swaps < 1000; ++i) {
            try {
                BestFile::save(best, i);
            } catch (const Failure&) {
                // refused: the link was in place when the save looked
            }
        }
        swapper.join();
        QCOMPARE(TestFiles::read(victim), QByteArray("root's\n"));
        struct stat st;
        QCOMPARE(::lstat((folder + "/Best.dat").constData(), &st), 0);
        QVERIFY(S_ISLNK(st.st_mode) || st.st_uid == uid_t(4242));
    }

#else
    // The read-only attribute is the player's word on Windows, an administrator's game bound
    // by it too: the record is refused at the start (it is opened for reading and writing) and
    // never replaced; each save fails with a box, and the file keeps its record, its attribute
    // and its place.
    void readOnlyRecordIsRefusedAndKept() {
        m_rig.reset();
        QVERIFY(TestFiles::write("Best.dat", record(5)));
        QVERIFY(TestFiles::setAttributes("Best.dat", TestFiles::kReadOnly));
        const auto writable = qScopeGuard([] { (void)TestFiles::setAttributes("Best.dat", 0); });
        const QString file = TestFiles::fileId("Best.dat");
        m_rig = std::make_unique<GameRig>();
        const QString opening = here("Best.dat を開けません: アクセスが拒否されました");
        const QString saving = here("Best.dat を書き込めません: アクセスが拒否されました");
        QCOMPARE(rig().errors, QStringList{opening});
        QCOMPARE(g().best(), 0);
        throwAt(11, 182); // a hit: a new best of 1
        QCOMPARE(g().best(), 1);
        rig().resetBest();
        QCOMPARE(rig().errors, (QStringList{opening, saving, saving}));
        QCOMPARE(TestFiles::read("Best.dat"), record(5));
        QCOMPARE(TestFiles::fileId("Best.dat"), file);
        QVERIFY(TestFiles::attributes("Best.dat") & TestFiles::kReadOnly);
        QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"Best.dat"});
    }

    // A folder under the record's name is refused at once, when reading as when saving, and
    // stays as it was.
    void recordThatIsAFolder() {
        m_rig.reset();
        QVERIFY(TestFiles::makeSpecial("Best.dat", "folder"));
        m_rig = std::make_unique<GameRig>();
        const QString loadError = here("Best.dat を開けません: 同じ名前のフォルダーがあります");
        const QString saveError = here("Best.dat を書き込めません: 同じ名前のフォルダーがあります");
        QCOMPARE(rig().errors, QStringList{loadError});
        rig().resetBest();
        QCOMPARE(rig().errors, (QStringList{loadError, saveError}));
        QCOMPARE(TestFiles::kindOf("Best.dat"), QString("folder"));
    }

    // The record is replaced, not rewritten, and the new one keeps what the player gave the old
    // one (its attributes); the folder the game plays in keeps its name while the game holds it,
    // so that the record is saved where it was read.
    void saveReplacesTheRecordInTheFolderTheGameHolds() {
        m_rig.reset();
        const QString top = QDir::currentPath();
        QVERIFY(QDir().mkdir("game"));
        QVERIFY(TestFiles::write("game/Best.dat", record(5)));
        QVERIFY(TestFiles::setAttributes("game/Best.dat", TestFiles::kHidden));
        const auto back = qScopeGuard([this, top] {
            m_rig.reset();
            QDir::setCurrent(top);
            QDir("game").removeRecursively();
            QDir("game.moved").removeRecursively();
        });
        // Started in it; played on from elsewhere, so that only the game holds it.
        QVERIFY(QDir::setCurrent("game"));
        m_rig = std::make_unique<GameRig>();
        QVERIFY(QDir::setCurrent(top));
        const QString file = TestFiles::fileId("game/Best.dat");
        QVERIFY(!QDir(top).rename("game", "game.moved"));
        rig().resetBest();
        QCOMPARE(rig().errors, QStringList());
        QCOMPARE(TestFiles::read("game/Best.dat"), record(0));
        QVERIFY(TestFiles::fileId("game/Best.dat") != file);
        QCOMPARE(TestFiles::attributes("game/Best.dat") & TestFiles::kHidden, TestFiles::kHidden);
        QCOMPARE(QDir("game").entryList(QDir::Files | QDir::Hidden), QStringList{"Best.dat"});
    }
#endif

    // A save killed between writing and renaming leaves its temporary file behind, named as no
    // player would name a file; the next save clears such leftovers, and nothing else: a player's
    // own backup beside the record stays, whatever its name and size.
    void saveRemovesLeftoversOfKilledSaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("removed");
        QTest::newRow("leftover") << ".gerapon-Best.dat.AbC1eF" << record(9) << true;
        QTest::newRow("empty leftover") << ".gerapon-Best.dat.zzzzzz" << QByteArray("") << true;
        QTest::newRow("a backup") << "Best.dat.backup" << record(9) << false;
        QTest::newRow("a backup of six letters") << "Best.dat.before" << record(9) << false;
        QTest::newRow("six letters after the dot") << "Best.dat.AbCdEf" << record(9) << false;
        QTest::newRow("an empty file of six letters")
            << "Best.dat.zzzzzz" << QByteArray("") << false;
        QTest::newRow("seven letters") << ".gerapon-Best.dat.abcdefg" << record(9) << false;
        QTest::newRow("another file's") << ".gerapon-gerapon.ini.abcdef" << record(9) << false;
        QTest::newRow("without the game's name") << ".Best.dat.abcdef" << record(9) << false;
    }
    void saveRemovesLeftoversOfKilledSaves() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, removed);
        start(record(0));
        QVERIFY(TestFiles::write(name, content));
        throwAt(11, 182);
        QCOMPARE(TestFiles::read("Best.dat"), record(1));
        QCOMPARE(QFile::exists(name), !removed);
        QCOMPARE(TestFiles::read(name), removed ? QByteArray("<missing>") : content);
        QFile::remove(name);
    }

    void resetSetsTheRecordBackToZero() {
        start(record(4));
        rig().resetBest();
        QCOMPARE(g().best(), 0);
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高0回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
    }

    void resetDuringStreakComesBackAtNextAttempt() {
        start(record(0));
        for (int i = 0; i < 3; ++i) {
            throwAt(11, 182);
            rig().retry();
        }
        throwAt(11, 182); // a fourth hit; the judge now stands still
        rig().resetBest();
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高0回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(0));
        rig().retry();
        rig().clock.advance(IntervalTimer::kGranularityMs); // the first judge tick
        QCOMPARE(rig().label(GameLabel::Best), QString("過去最高4回"));
        QCOMPARE(TestFiles::read("Best.dat"), record(4));
    }
};

QTEST_GUILESS_MAIN(GameTest)
#include "tst_game.moc"
