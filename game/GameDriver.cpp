#include "game/GameDriver.h"

#include "platform/core/IntervalTimer.h"

#include <optional>

GameDriver::GameDriver(Game& game, Guard guard, TickSource* ticks, QObject* parent)
    : QObject(parent), m_game(game), m_guard(std::move(guard)) {
    for (const Game::TimerRule& rule : Game::kTimers) {
        auto* timer = new IntervalTimer(rule.intervalMs, rule.runsAtStart, this, ticks);
        timer->setObjectName(QString::fromLatin1(rule.name));
        // The table lives as long as the program: its rows are safe to hold on to.
        const Game::TimerRule* row = &rule;
        connect(timer, &IntervalTimer::tick, this, [this, row] { tickRule(*row); });
        m_timers[rule.timer] = timer;
    }
}

void GameDriver::start(const std::function<qint32()>& readRecord) {
    m_game.showScene();
    std::optional<qint32> best;
    m_guard([&best, &readRecord] { best = readRecord(); });
    m_game.start(best);
    afterHandler();
}

void GameDriver::tickRule(const Game::TimerRule& rule) {
    Game& game = m_game;
    const auto tick = rule.tick;
    const std::function<void()> handler = [&game, tick] { (game.*tick)(); };
    run(handler);
}

void GameDriver::run(const std::function<void()>& handler) {
    m_guard(handler);
    afterHandler();
}

void GameDriver::setTimerEnabled(GameTimer timer, bool enabled) {
    m_timers.at(timer)->setEnabled(enabled);
}

IntervalTimer& GameDriver::timer(GameTimer timer) const {
    return *m_timers.at(timer);
}

// Whatever a handler changed, the judge looks at it on its next beat; until then it sleeps.
void GameDriver::afterHandler() {
    m_timers.at(GameTimer::Judge)->setAsleep(!m_game.judgeHasWork());
}
