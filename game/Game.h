// The game's rules: the playfield, the counters and one method per rule, with no window in
// sight. A host shows what the rules change and owns the timers that drive them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

enum class Actor { Thrower, Target, Ball };
enum class GameTimer { Walk, Gauge, Throw, Flight, Judge };
enum class GameLabel { Streak, Best };

// What the rules need shown. Each call comes at the moment its step happens, so later steps of
// a rule see the playfield as the player does. Positions, visibilities, the gauge and the labels
// are reported only when they change.
class GameHost {
public:
    virtual void moveActor(Actor actor, QPoint topLeft) = 0;
    virtual void setActorVisible(Actor actor, bool visible) = 0;
    // Reads the picture file afresh. A picture that fails to load is the host's to report; the
    // rule goes on and the actor keeps what it shows.
    virtual void showPose(Actor actor, const QString& pictureFile) = 0;
    virtual void setGauge(int top, int height) = 0;
    virtual void setLabel(GameLabel label, const QString& text) = 0;
    virtual void setRetryVisible(bool visible) = 0;
    virtual void setTimerEnabled(GameTimer timer, bool enabled) = 0;
    // Writes the record. May throw Failure; the rule then stops at that step.
    virtual void saveBest(qint32 best) = 0;

protected:
    ~GameHost() = default;
};

class Game {
public:
    // Where the rules' pieces stand before the first attempt.
    static constexpr QPoint kTargetStart{82, 200};
    // The ball waits in the thrower's hand, hidden, until the third throw frame.
    static constexpr QPoint kBallRest{504, 200};
    // The ground strip's top edge: the ball lands when it gets this low.
    static constexpr int kGroundTop = 296;
    // The gauge stands on the ground and grows upwards from it.
    static constexpr int kGaugeRestTop = kGroundTop;
    static constexpr int kGaugeRestHeight = 1;
    // The wall between thrower and target.
    static constexpr QRect kWall{264, 112, 41, 201};

    // Timer intervals in milliseconds; the two 1 ms timers are paced by the host.
    static constexpr int kWalkInterval = 200;
    static constexpr int kGaugeInterval = 1;
    static constexpr int kThrowInterval = 300;
    static constexpr int kFlightInterval = 100;
    static constexpr int kJudgeInterval = 1;

    // The five timers that drive the game: each one's interval, whether it runs from the start,
    // and the rule its tick calls.
    struct TimerRule {
        GameTimer timer;
        const char* name;
        int intervalMs;
        bool runsAtStart;
        void (Game::*tick)();
    };
    static const std::array<TimerRule, 5> kTimers;

    enum class WalkDirection { Right, Left };

    // The playfield as the rules see it. The defaults are the scene before the first attempt.
    struct Playfield {
        QPoint target = kTargetStart;
        QPoint ball = kBallRest;
        bool ballVisible = false;
        int gaugeTop = kGaugeRestTop;
        int gaugeHeight = kGaugeRestHeight;
        bool retryVisible = false;
    };

    explicit Game(GameHost& host);
    Game(GameHost& host, const Playfield& playfield);

    // Tells the host of every piece of the scene as it stands, labels included: the first
    // frame, before the record is read.
    void showScene();
    // Creation: the record read from Best.dat, or none when it could not be read (the best then
    // stays 0 and its label as it is), then the start state.
    void start(std::optional<qint32> savedBest);
    void newAttempt();
    // Sets the record back to 0, once the player has confirmed it.
    void resetBest();

    // Tick and input rules, in the order an attempt meets them.
    void walk();
    void pressCharge();
    void growGauge();
    void releaseCharge();
    void nextThrowFrame();
    void flyBall();
    void judge();

    // Whether a judge tick now would change anything. While it would not, the judge's ticks
    // may be left out: they could only find what the last one found.
    bool judgeHasWork() const;

    const Playfield& playfield() const { return m_playfield; }
    WalkDirection walkDirection() const { return m_walkDirection; }
    bool charged() const { return m_charged; }
    qint32 throwFrame() const { return m_throwFrame; }
    qint32 power() const { return m_power; }
    qint32 flightTick() const { return m_flightTick; }
    qint32 streak() const { return m_streak; }
    qint32 best() const { return m_best; }

    // The label texts for a streak and a best.
    static QString streakText(qint32 streak);
    static QString bestText(qint32 best);

private:
    void placeTarget(QPoint to);
    void placeBall(QPoint to);
    void setBallVisible(bool visible);
    void setGauge(int top, int height);
    void setRetryVisible(bool visible);
    void showStreak();
    void showBest();
    void endAttempt();
    bool ballMeetsTarget() const;
    bool ballInWall() const;
    bool ballOnGround() const;

    GameHost& m_host;
    Playfield m_playfield;
    // The numbers the labels show; none until the game first sets them.
    std::optional<qint32> m_streakShown;
    std::optional<qint32> m_bestShown;

    WalkDirection m_walkDirection = WalkDirection::Left;
    bool m_charged = false;  // from the first press of an attempt on
    qint32 m_throwFrame = 0; // throw ticks in this attempt
    qint32 m_power = 0;      // gauge ticks in this attempt
    qint32 m_flightTick = 0; // flight ticks in this attempt
    qint32 m_streak = 0;     // hits since the last miss
    qint32 m_best = 0;       // mirrors Best.dat
};
