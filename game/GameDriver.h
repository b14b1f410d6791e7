// Drives one game: its five timers built from the game's own table, each tick and each of the
// host's handlers run under the host's catch-all, and the judge left asleep while it has nothing
// to look at. The window and the tests' rig both drive their game through it.
#pragma once

#include "game/Game.h"

#include <QObject>
#include <functional>
#include <map>

class IntervalTimer;
class TickSource;

class GameDriver : public QObject {
    Q_OBJECT

public:
    // Runs a handler so that a failure leaving it is reported and the program goes on.
    using Guard = std::function<void(const std::function<void()>&)>;

    // The timers tick from `ticks` when given (virtual time), else in real time.
    GameDriver(Game& game, Guard guard, TickSource* ticks = nullptr, QObject* parent = nullptr);

    // Start-up: the first frame shown, the record read (a failure is reported and the game
    // starts without it), then the start state.
    void start(const std::function<qint32()>& readRecord);

    // A player's move or a menu command.
    void run(const std::function<void()>& handler);

    // For the host's GameHost::setTimerEnabled.
    void setTimerEnabled(GameTimer timer, bool enabled);
    IntervalTimer& timer(GameTimer timer) const;

private:
    void tickRule(const Game::TimerRule& rule);
    void afterHandler();

    Game& m_game;
    Guard m_guard;
    std::map<GameTimer, IntervalTimer*> m_timers;
};
