// The main window: shows the game, drives it with its five timers and the player's mouse, and
// keeps the window's size from one run to the next.
#pragma once

#include "game/Game.h"
#include "platform/core/OpenFolder.h"
#include "record/BestFile.h"

#include <QMainWindow>
#include <QSize>
#include <QtGlobal>
#include <memory>

class GameDriver;
class Sprite;
class PlacementKeeper;
class TickSource;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow, public GameHost {
    Q_OBJECT

public:
    // The playfield under the menu bar, in the pixels the game's rules work in: it sets the
    // window's size.
    static constexpr QSize kPlayfieldSize{550, 313};

    // The timers tick from `ticks` when given (tests deliver virtual time), else in real time.
    explicit MainWindow(TickSource* ticks = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Game& game() const { return m_game; }

    // What the game shows, on the form's controls.
    void moveActor(Actor actor, QPoint topLeft) override;
    void setActorVisible(Actor actor, bool visible) override;
    void showPose(Actor actor, const QString& pictureFile) override;
    void setGauge(int top, int height) override;
    void setLabel(GameLabel label, const QString& text) override;
    void setRetryVisible(bool visible) override;
    void setTimerEnabled(GameTimer timer, bool enabled) override;
    void saveBest(qint32 best) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void resetBest();
    void showReadme();
    void showAbout();
    void chargeLost();

    Sprite* sprite(Actor actor) const;

    std::unique_ptr<Ui::MainWindow> m_ui;
    // Best.dat, in the folder the game was started from, opened once: the record is read from
    // and saved to that folder whatever happens to its path meanwhile.
    const FileAt m_record = BestFile::in(OpenFolder::current());
    Game m_game{*this};
    GameDriver* m_driver;
    PlacementKeeper* m_placement;
    bool m_shownOnce = false;
    bool m_chargeHeld = false; // a mouse button is down on the charge button
};
