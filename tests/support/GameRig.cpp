#include "support/GameRig.h"

#include "game/BestFile.h"

GameRig::GameRig() : GameRig(Game::Playfield{}) {}

GameRig::GameRig(const Game::Playfield& playfield) : game(*this, playfield) {
    // The window's five timers: interval, enabled at start, and the rule each one ticks.
    const struct {
        GameTimer which;
        int interval;
        bool enabled;
        void (Game::*rule)();
    } timers[] = {{GameTimer::Walk, Game::kWalkInterval, true, &Game::walk},
                  {GameTimer::Gauge, Game::kGaugeInterval, false, &Game::growGauge},
                  {GameTimer::Throw, Game::kThrowInterval, false, &Game::nextThrowFrame},
                  {GameTimer::Flight, Game::kFlightInterval, false, &Game::moveBall},
                  {GameTimer::Judge, Game::kJudgeInterval, true, &Game::judge}};
    for (const auto& t : timers) {
        auto timer = std::make_unique<IntervalTimer>(t.interval, t.enabled, nullptr, &clock);
        QObject::connect(timer.get(), &IntervalTimer::tick,
                         [this, rule = t.rule] { guarded([this, rule] { (game.*rule)(); }); });
        m_timer[t.which] = std::move(timer);
    }

    const Game::Playfield& field = game.playfield();
    m_position[Actor::Thrower] = {};
    m_position[Actor::Target] = field.target;
    m_position[Actor::Ball] = field.ball;
    m_ballVisible = field.ballVisible;
    m_gaugeTop = field.gaugeTop;
    m_gaugeHeight = field.gaugeHeight;
    m_retryVisible = field.retryVisible;
    m_label[GameLabel::Streak] = Game::streakText(game.streak());
    m_label[GameLabel::Best] = Game::bestText(game.best());

    std::optional<qint32> best;
    guarded([&best] { best = BestFile::load(BestFile::kFileName); });
    game.start(best);
}

GameRig::~GameRig() = default;

QString GameRig::pose(Actor actor) const {
    const auto it = m_pose.find(actor);
    return it == m_pose.end() ? QString() : it->second;
}

void GameRig::moveActor(Actor actor, QPoint topLeft) {
    m_position[actor] = topLeft;
}

void GameRig::setActorVisible(Actor actor, bool visible) {
    if (actor == Actor::Ball)
        m_ballVisible = visible;
}

void GameRig::showPose(Actor actor, const QString& pictureFile) {
    m_pose[actor] = pictureFile;
    ++m_posesShown;
}

void GameRig::setGauge(int top, int height) {
    m_gaugeTop = top;
    m_gaugeHeight = height;
}

void GameRig::setLabel(GameLabel label, const QString& text) {
    m_label[label] = text;
}

void GameRig::setRetryVisible(bool visible) {
    m_retryVisible = visible;
}

void GameRig::setTimerEnabled(GameTimer which, bool enabled) {
    m_timer.at(which)->setEnabled(enabled);
}

void GameRig::saveBest(qint32 best) {
    BestFile::save(BestFile::kFileName, best);
}
