/*
 * Logs every effect the game asks for with the virtual time, then keeps its latest value in a
 * member for tests to read. Timer requests go on to the driver, which runs on the rig's clock, and
 * a new best goes to the record file. A Failure thrown by a rule ends up in errors, so the run
 * goes on.
 */
#include "support/GameRig.h"

#include "record/BestFile.h"

GameRig::GameRig() : GameRig(Game::Playfield{}) {}

// Members are built in declaration order: game receives *this before errors, driver and the m_
// fields exist, so its constructor must not call back into the host.
GameRig::GameRig(const Game::Playfield& playfield)
    : record(BestFile::in(OpenFolder::current())), game(*this, playfield),
      driver(
          game,
          [this](const std::function<void()>& handler) {
              try {
                  handler();
              } catch (const Failure& e) {
                  // Only Failure is turned into text; any other exception passes through.
                  errors << e.message();
              }
          },
          &clock) {
    // Starting waits for the body, when everything the effects write to has been built.
    driver.start([this] { return BestFile::load(record); });
}

GameRig::~GameRig() = default;

QString GameRig::pose(Actor actor) const {
    // Unlike position(), which throws for an actor never moved, an actor without a pose is a
    // normal case here.
    const auto it = m_pose.find(actor);
    return it == m_pose.end() ? QString() : it->second;
}

void GameRig::note(const QString& effect) {
    m_effects << QStringLiteral("%1 ms: %2").arg(clock.now()).arg(effect);
}

void GameRig::moveActor(Actor actor, QPoint topLeft) {
    note(QStringLiteral("actor %1 to %2,%3").arg(int(actor)).arg(topLeft.x()).arg(topLeft.y()));
    m_position[actor] = topLeft;
}

void GameRig::setActorVisible(Actor actor, bool visible) {
    note(QStringLiteral("actor %1 visible %2").arg(int(actor)).arg(visible));
    // For the other actors, visibility is found only in the effects log.
    if (actor == Actor::Ball)
        m_ballVisible = visible;
}

void GameRig::showPose(Actor actor, const QString& pictureFile) {
    note(QStringLiteral("actor %1 shows %2").arg(int(actor)).arg(pictureFile));
    m_pose[actor] = pictureFile;
    ++m_posesShown;
}

void GameRig::setGauge(int top, int height) {
    note(QStringLiteral("gauge %1 high from %2").arg(height).arg(top));
    m_gaugeTop = top;
    m_gaugeHeight = height;
}

void GameRig::setLabel(GameLabel label, const QString& text) {
    note(QStringLiteral("label %1 reads %2").arg(int(label)).arg(text));
    m_label[label] = text;
}

void GameRig::setRetryVisible(bool visible) {
    note(QStringLiteral("retry visible %1").arg(visible));
    m_retryVisible = visible;
}

void GameRig::setTimerEnabled(GameTimer which, bool enabled) {
    note(QStringLiteral("timer %1 enabled %2").arg(int(which)).arg(enabled));
    driver.setTimerEnabled(which, enabled);
}

void GameRig::saveBest(qint32 best) {
    note(QStringLiteral("save best %1").arg(best));
    BestFile::save(record, best);
}
