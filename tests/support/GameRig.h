// The game with everything the main window gives it except the window: its five timers in
// virtual time, Best.dat in the current directory, and a record of everything it was shown.
#pragma once

#include "game/Game.h"
#include "game/GameDriver.h"
#include "platform/core/Failure.h"
#include "platform/core/IntervalTimer.h"
#include "platform/core/OpenFolder.h"
#include "support/VirtualClock.h"

#include <QStringList>
#include <map>

class GameRig final : public GameHost {
public:
    // Reads Best.dat from the current directory and starts, as the window does.
    GameRig();
    explicit GameRig(const Game::Playfield& playfield);
    ~GameRig();

    // Best.dat in the current directory, as it was when the rig was made.
    const FileAt record;
    VirtualClock clock;
    Game game;
    QStringList errors; // failures that left a rule, as the error box would show them
    GameDriver driver;

    // What the player would see.
    QPoint position(Actor actor) const { return m_position.at(actor); }
    bool ballVisible() const { return m_ballVisible; }
    // The last pose named for the actor; empty while it shows its start picture.
    QString pose(Actor actor) const;
    int posesShown() const { return m_posesShown; }
    int gaugeTop() const { return m_gaugeTop; }
    int gaugeHeight() const { return m_gaugeHeight; }
    QString label(GameLabel label) const { return m_label.at(label); }
    bool retryVisible() const { return m_retryVisible; }
    IntervalTimer& timer(GameTimer timer) const { return driver.timer(timer); }
    // Every effect the game asked for, each with the virtual time it came at.
    const QStringList& effects() const { return m_effects; }

    // The player's moves, each under the catch-all as in the window.
    void press() {
        driver.run([this] { game.pressCharge(); });
    }
    void release() {
        driver.run([this] { game.releaseCharge(); });
    }
    void retry() {
        driver.run([this] { game.newAttempt(); });
    }
    void resetBest() {
        driver.run([this] { game.resetBest(); });
    }

    void moveActor(Actor actor, QPoint topLeft) override;
    void setActorVisible(Actor actor, bool visible) override;
    void showPose(Actor actor, const QString& pictureFile) override;
    void setGauge(int top, int height) override;
    void setLabel(GameLabel label, const QString& text) override;
    void setRetryVisible(bool visible) override;
    void setTimerEnabled(GameTimer timer, bool enabled) override;
    void saveBest(qint32 best) override;

private:
    void note(const QString& effect);

    QStringList m_effects;
    std::map<Actor, QPoint> m_position{{Actor::Thrower, QPoint()}};
    std::map<Actor, QString> m_pose;
    std::map<GameLabel, QString> m_label;
    bool m_ballVisible = false;
    bool m_retryVisible = false;
    int m_gaugeTop = 0;
    int m_gaugeHeight = 0;
    int m_posesShown = 0;
};
