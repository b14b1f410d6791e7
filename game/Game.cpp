#include "game/Game.h"

namespace {

// Walk: the target turns once it is past these edges, and moves 10 pixels a tick.
constexpr int kWalkTurnLeft = 10;
constexpr int kWalkTurnRight = 200;
constexpr int kWalkStep = 10;

// The gauge grows 10 pixels a tick.
constexpr int kGaugeStep = 10;

// The ball's flight: 3 × power pixels left per tick; 5t² − 30t pixels down at tick t.
constexpr int kFlightLeftPerPower = 3;
constexpr int kFallPerTickSquared = 5;
constexpr int kRisePerTick = 30;

// Judge: the ball hits when it is down at the target's top, within this reach of its left edge.
constexpr int kHitReachLeft = 10;
constexpr int kHitReachRight = 53;
constexpr int kKnockBack = 40;
// The wall catches the ball across its whole width, inclusive of the pixel past its right edge,
// from 10 pixels below its top.
constexpr int kWallLeft = Game::kWall.left();
constexpr int kWallRight = Game::kWall.left() + Game::kWall.width();
constexpr int kWallCatchTop = Game::kWall.top() + 10;

// The pose pictures, read from the current directory each time they are shown.
const QString kChargePose = QStringLiteral("Tame.bmp");
const QString kThrowPoses[] = {QStringLiteral("Nage1.bmp"), QStringLiteral("Nage2.bmp"),
                               QStringLiteral("Nage3.bmp")};
const QString kHitThrowerPose = QStringLiteral("Seiko.bmp");
const QString kMissThrowerPose = QStringLiteral("Sippai.bmp");
const QString kTargetPose = QStringLiteral("Oyaji.bmp");
const QString kKnockedOutPose = QStringLiteral("Die.bmp");

} // namespace

const std::array<Game::TimerRule, 5> Game::kTimers{{
    {GameTimer::Walk, "walkTimer", kWalkInterval, true, &Game::walk},
    {GameTimer::Gauge, "gaugeTimer", kGaugeInterval, false, &Game::growGauge},
    {GameTimer::Throw, "throwTimer", kThrowInterval, false, &Game::nextThrowFrame},
    {GameTimer::Flight, "flightTimer", kFlightInterval, false, &Game::flyBall},
    {GameTimer::Judge, "judgeTimer", kJudgeInterval, true, &Game::judge},
}};

Game::Game(GameHost& host) : Game(host, Playfield{}) {}

Game::Game(GameHost& host, const Playfield& playfield) : m_host(host), m_playfield(playfield) {}

QString Game::streakText(qint32 streak) {
    return QString::number(streak) + QStringLiteral("回連続殺し");
}

QString Game::bestText(qint32 best) {
    return QStringLiteral("過去最高") + QString::number(best) + QStringLiteral("回");
}

// --- What the host sees, only when it changes -------------------------------------------------

void Game::placeTarget(QPoint to) {
    if (to == m_playfield.target)
        return;
    m_playfield.target = to;
    m_host.moveActor(Actor::Target, to);
}

void Game::placeBall(QPoint to) {
    if (to == m_playfield.ball)
        return;
    m_playfield.ball = to;
    m_host.moveActor(Actor::Ball, to);
}

void Game::setBallVisible(bool visible) {
    if (visible == m_playfield.ballVisible)
        return;
    m_playfield.ballVisible = visible;
    m_host.setActorVisible(Actor::Ball, visible);
}

void Game::setGauge(int top, int height) {
    if (top == m_playfield.gaugeTop && height == m_playfield.gaugeHeight)
        return;
    m_playfield.gaugeTop = top;
    m_playfield.gaugeHeight = height;
    m_host.setGauge(top, height);
}

void Game::setRetryVisible(bool visible) {
    if (visible == m_playfield.retryVisible)
        return;
    m_playfield.retryVisible = visible;
    m_host.setRetryVisible(visible);
}

void Game::showStreak() {
    if (m_streak == m_streakShown)
        return;
    m_streakShown = m_streak;
    m_host.setLabel(GameLabel::Streak, streakText(m_streak));
}

void Game::showBest() {
    if (m_best == m_bestShown)
        return;
    m_bestShown = m_best;
    m_host.setLabel(GameLabel::Best, bestText(m_best));
}

// --- Creation, the new attempt and the record -------------------------------------------------

void Game::showScene() {
    m_host.moveActor(Actor::Target, m_playfield.target);
    m_host.moveActor(Actor::Ball, m_playfield.ball);
    m_host.setActorVisible(Actor::Ball, m_playfield.ballVisible);
    m_host.setGauge(m_playfield.gaugeTop, m_playfield.gaugeHeight);
    m_host.setRetryVisible(m_playfield.retryVisible);
    m_streakShown.reset();
    m_bestShown.reset();
    showStreak();
    showBest();
}

void Game::start(std::optional<qint32> savedBest) {
    if (savedBest) {
        m_best = *savedBest;
        showBest();
    }
    m_walkDirection = WalkDirection::Left;
    m_charged = false;
    m_throwFrame = 0;
    m_flightTick = 0;
    m_power = 0;
}

void Game::newAttempt() {
    m_host.setTimerEnabled(GameTimer::Walk, true);
    m_host.setTimerEnabled(GameTimer::Gauge, false);
    m_host.setTimerEnabled(GameTimer::Throw, false);
    m_host.setTimerEnabled(GameTimer::Flight, false);
    m_host.setTimerEnabled(GameTimer::Judge, true);
    m_host.showPose(Actor::Thrower, kThrowPoses[0]);
    m_host.showPose(Actor::Target, kTargetPose);
    // The target keeps its left, a hit's knock-back included.
    placeTarget({m_playfield.target.x(), kTargetStart.y()});
    placeBall(kBallRest);
    setBallVisible(false);
    setGauge(kGaugeRestTop, kGaugeRestHeight);
    m_power = 0;
    m_walkDirection = WalkDirection::Left;
    m_charged = false;
    m_throwFrame = 0;
    m_flightTick = 0;
    setRetryVisible(false);
}

void Game::resetBest() {
    m_best = 0;
    showBest();
    m_host.saveBest(m_best);
}

// --- Walk, charge, throw and flight -----------------------------------------------------------

void Game::walk() {
    // Each step sees the direction the step before it left.
    const int left = m_playfield.target.x();
    if (left < kWalkTurnLeft && m_walkDirection == WalkDirection::Left)
        m_walkDirection = WalkDirection::Right;
    if (left > kWalkTurnRight && m_walkDirection == WalkDirection::Right)
        m_walkDirection = WalkDirection::Left;
    if (m_walkDirection == WalkDirection::Right)
        placeTarget(m_playfield.target + QPoint(kWalkStep, 0));
    if (m_walkDirection == WalkDirection::Left)
        placeTarget(m_playfield.target - QPoint(kWalkStep, 0));
}

void Game::pressCharge() {
    if (m_charged)
        return;
    m_charged = true;
    m_host.setTimerEnabled(GameTimer::Gauge, true);
    m_host.showPose(Actor::Thrower, kChargePose);
}

void Game::growGauge() {
    // Up by a step, and taller by the same: the bottom edge stays on the ground.
    setGauge(m_playfield.gaugeTop - kGaugeStep, m_playfield.gaugeHeight + kGaugeStep);
    m_power = m_power + 1;
}

void Game::releaseCharge() {
    // Every release of an attempt repeats this; only the first press is ever taken.
    if (m_charged) {
        m_host.setTimerEnabled(GameTimer::Gauge, false);
        m_host.setTimerEnabled(GameTimer::Throw, true);
    }
}

void Game::nextThrowFrame() {
    m_throwFrame = m_throwFrame + 1;
    switch (m_throwFrame) {
    case 1:
    case 2:
        m_host.showPose(Actor::Thrower, kThrowPoses[m_throwFrame - 1]);
        break;
    case 3:
        m_host.showPose(Actor::Thrower, kThrowPoses[2]);
        setBallVisible(true);
        m_host.setTimerEnabled(GameTimer::Flight, true);
        break;
    case 4:
        m_host.setTimerEnabled(GameTimer::Throw, false);
        break;
    default: // a release after the throw restarts the timer; its ticks change nothing
        break;
    }
}

void Game::flyBall() {
    m_flightTick = m_flightTick + 1;
    const qint32 t = m_flightTick;
    QPoint to = m_playfield.ball;
    to.ry() += kFallPerTickSquared * t * t - kRisePerTick * t;
    to.rx() -= kFlightLeftPerPower * m_power;
    placeBall(to);
}

// --- Judging and scoring ----------------------------------------------------------------------

void Game::endAttempt() {
    m_host.setTimerEnabled(GameTimer::Judge, false);
    m_host.setTimerEnabled(GameTimer::Walk, false);
    m_host.setTimerEnabled(GameTimer::Flight, false);
}

bool Game::ballMeetsTarget() const {
    const QPoint& ball = m_playfield.ball;
    const QPoint& target = m_playfield.target;
    return ball.x() <= target.x() + kHitReachRight && ball.x() >= target.x() - kHitReachLeft &&
           ball.y() >= target.y();
}

bool Game::ballInWall() const {
    const QPoint& ball = m_playfield.ball;
    return ball.x() <= kWallRight && ball.x() >= kWallLeft && ball.y() >= kWallCatchTop;
}

bool Game::ballOnGround() const {
    return m_playfield.ball.y() >= kGroundTop;
}

bool Game::judgeHasWork() const {
    return ballMeetsTarget() || ballInWall() || ballOnGround() || m_streak > m_best ||
           m_streak != m_streakShown;
}

void Game::judge() {
    // Every test reads the positions as the tests before it left them.
    if (ballMeetsTarget()) {
        endAttempt();
        placeTarget(m_playfield.target - QPoint(kKnockBack, 0));
        m_host.showPose(Actor::Target, kKnockedOutPose);
        m_host.showPose(Actor::Thrower, kHitThrowerPose);
        setRetryVisible(true);
        m_streak = m_streak + 1;
    }
    // Both misses end the attempt the same way. They are tested after the hit, so a ball that
    // meets the target on the ground still counts as a miss (the knock-back stays).
    const auto miss = [this] {
        endAttempt();
        setRetryVisible(true);
        m_host.showPose(Actor::Target, kTargetPose);
        m_host.showPose(Actor::Thrower, kMissThrowerPose);
        m_streak = 0;
    };
    if (ballInWall())
        miss();
    if (ballOnGround())
        miss();

    if (m_streak > m_best) {
        m_best = m_streak;
        // A failed save ends the tick here: both labels keep what they show.
        m_host.saveBest(m_best);
        showBest();
    }
    showStreak();
}
