// Ten thousand attempts on the game's rules in virtual time, with mixed powers, a reset now and
// then and saves that fail as on a full disk. Each outcome must be what the scoring geometry makes
// of the positions the judge saw, and after every attempt the streak, the best, both labels and
// Best.dat must be what the scoring rules make of the hits and misses so far.
#include "support/GameRig.h"
#include "support/Player.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using TestFiles::record;

namespace {

constexpr int kAttempts = 10000;

// What the player must see, worked out from the outcomes alone.
struct Expected {
    qint32 streak = 0;
    qint32 best = 0;
    QString streakLabel = Game::streakText(0);
    QString bestLabel = Game::bestText(0);
    QByteArray file = record(0);
    qsizetype errors = 0;

    // One judge tick: a streak past the best becomes the best and is saved; a failed save ends
    // the tick before either label is refreshed.
    void judge(bool diskFull) {
        if (streak > best) {
            best = streak;
            if (diskFull) {
                ++errors;
                return;
            }
            file = record(best);
            bestLabel = Game::bestText(best);
        }
        streakLabel = Game::streakText(streak);
    }

    void reset(bool diskFull) {
        best = 0;
        bestLabel = Game::bestText(0);
        if (diskFull)
            ++errors;
        else
            file = record(0);
    }

    QString describe() const {
        return QStringLiteral("streak %1, best %2, labels %3 / %4, Best.dat %5, %6 errors")
            .arg(streak)
            .arg(best)
            .arg(streakLabel, bestLabel, QString::fromLatin1(file.toHex()))
            .arg(errors);
    }
};

// The scoring geometry, written out here apart from the game: the ball meets the target when it
// is down at the target's top and from 10 left to 53 right of its left edge; the wall catches it
// from 264 to 305 across and from 122 down; the ground from 296 down. A miss wins over a hit.
enum class Outcome { None, Hit, Miss };

bool meetsTarget(QPoint ball, QPoint target) {
    return ball.x() >= target.x() - 10 && ball.x() <= target.x() + 53 && ball.y() >= target.y();
}

Outcome judged(QPoint ball, QPoint target) {
    const bool wall = ball.x() >= 264 && ball.x() <= 305 && ball.y() >= 122;
    const bool ground = ball.y() >= 296;
    if (wall || ground)
        return Outcome::Miss;
    return meetsTarget(ball, target) ? Outcome::Hit : Outcome::None;
}

QString seen(const GameRig& rig) {
    return QStringLiteral("streak %1, best %2, labels %3 / %4, Best.dat %5, %6 errors")
        .arg(rig.game.streak())
        .arg(rig.game.best())
        .arg(rig.label(GameLabel::Streak), rig.label(GameLabel::Best),
             QString::fromLatin1(TestFiles::read("Best.dat").toHex()))
        .arg(rig.errors.size());
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void attemptsKeepScoreLabelsAndRecordInStep() {
        // In memory where the system offers it: the run is about the rules, and thousands of
        // synced saves on a disk would make it slow.
        const QString memory = QStringLiteral("/dev/shm");
        QTemporaryDir dir(QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
                              ? memory + QStringLiteral("/gerapon-soak-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/gerapon-soak-XXXXXX"));
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(TestFiles::write("Best.dat", record(0)));
        GameRig rig;
        Player player(rig.clock, {[&rig] { rig.press(); },
                                  [&rig] { rig.release(); },
                                  {},
                                  [&rig] { return rig.position(Actor::Target).x(); },
                                  [&rig] { return rig.retryVisible(); }});
        Expected expected;
        QRandomGenerator random(1207); // fixed, so that a failure can be replayed
        QElapsedTimer elapsed;
        elapsed.start();
        int hits = 0, fullDisks = 0, resets = 0;

        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            const auto agree = [&](const char* when) {
                const QString actual = seen(rig);
                const QString wanted = expected.describe();
                QVERIFY2(actual == wanted,
                         qPrintable(QStringLiteral("attempt %1, %2:\n  seen %3\n  "
                                                   "want %4")
                                        .arg(attempt)
                                        .arg(QLatin1String(when), actual, wanted)));
            };
            std::optional<FileSizeLimit> fullDisk;

            if (random.bounded(40) == 0) {
                const bool full = random.bounded(3) == 0;
                if (full)
                    fullDisk.emplace(0);
                rig.resetBest();
                fullDisk.reset();
                expected.reset(full);
                ++resets;
                agree("after a reset");
            }

            const bool full = random.bounded(20) == 0;
            fullDisks += full;
            if (full)
                fullDisk.emplace(0);
            rig.retry();
            // The first two judge ticks: a streak kept over a reset is saved as the best.
            for (const char* tick : {"first judge tick", "second judge tick"}) {
                rig.clock.advance(IntervalTimer::kGranularityMs);
                expected.judge(full);
                agree(tick);
            }

            // The man walks a while, then the player holds the button: mostly about the power
            // that reaches him, sometimes anything up to far over the wall.
            rig.clock.advance(qint64(random.bounded(12)) * Game::kWalkInterval);
            const int power = random.bounded(4) == 0 ? random.bounded(81) : 9 + random.bounded(5);
            player.charge(power);
            // The positions the ending judge tick looked at: those left by the tick before it.
            QPoint ball = rig.position(Actor::Ball);
            QPoint target = rig.position(Actor::Target);
            const bool ended = rig.clock.advanceUntil(
                [&] {
                    if (rig.retryVisible())
                        return true;
                    ball = rig.position(Actor::Ball);
                    target = rig.position(Actor::Target);
                    return false;
                },
                10000);
            QVERIFY2(ended, qPrintable(QStringLiteral("attempt %1 never ended").arg(attempt)));

            const Outcome outcome = judged(ball, target);
            QVERIFY2(outcome != Outcome::None,
                     qPrintable(QStringLiteral("attempt %1 ended with the ball at %2,%3 and the "
                                               "target at %4,%5, where nothing meets")
                                    .arg(attempt)
                                    .arg(ball.x())
                                    .arg(ball.y())
                                    .arg(target.x())
                                    .arg(target.y())));
            const bool hit = outcome == Outcome::Hit;
            QCOMPARE(rig.pose(Actor::Thrower), QString(hit ? "Seiko.bmp" : "Sippai.bmp"));
            // A ball that meets the target is a knock-back, even where a miss wins.
            QCOMPARE(rig.position(Actor::Target).x(),
                     target.x() - (meetsTarget(ball, target) ? 40 : 0));
            hits += hit;
            expected.streak = hit ? expected.streak + 1 : 0;
            expected.judge(full);
            fullDisk.reset();
            agree("at the end");
            if (QTest::currentTestFailed())
                return;
        }
        // The mix must have happened for the run to mean anything.
        QVERIFY2(hits > kAttempts / 20 && fullDisks > kAttempts / 40 && resets > kAttempts / 80,
                 qPrintable(QStringLiteral("%1 hits, %2 full disks, %3 resets")
                                .arg(hits)
                                .arg(fullDisks)
                                .arg(resets)));
        qInfo("%d attempts, %d hits, %d with a full disk, %d resets, best %d: %lld ms", kAttempts,
              hits, fullDisks, resets, rig.game.best(), static_cast<long long>(elapsed.elapsed()));
    }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "tst_soak.moc"
