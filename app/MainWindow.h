// The main window: the playfield, the game's counters and every rule, one handler each.
#pragma once

#include <QMainWindow>
#include <QtGlobal>
#include <memory>

class IntervalTimer;
class Sprite;
class TKSavePosIni;
class VirtualClock;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Timers tick from `clock` when one is given (tests drive virtual time), otherwise in real
    // time.
    explicit MainWindow(VirtualClock* clock = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class GameTest;

    // Creation, the new attempt and the best record.
    void start();
    void newAttempt();
    void resetBest();
    void loadBest();
    void saveBest();
    // Walk, charge, throw and flight.
    void walk();
    void pressCharge();
    void growGauge();
    void releaseCharge();
    void nextThrowFrame();
    void moveBall();
    // Judging and scoring.
    void judge();
    // Help menu.
    void showReadme();
    void showAbout();

    // A picture that fails to load is reported and the sprite keeps what it shows; the rule goes
    // on.
    void loadPose(Sprite* sprite, const QString& fileName);
    void showBest();
    void connectTimer(IntervalTimer* timer, void (MainWindow::*handler)());

    std::unique_ptr<Ui::MainWindow> ui;
    IntervalTimer* walkTimer; // walk
    IntervalTimer* gaugeTimer; // gauge
    IntervalTimer* throwTimer; // throw
    IntervalTimer* flightTimer; // flight
    IntervalTimer* judgeTimer; // judge
    // The window's size and state, from one run to the next.
    TKSavePosIni* m_placement;

    qint32 m_walkDirection = 0;    // 1 walks left, 0 walks right
    qint32 m_charged = 0;   // 1 from the first press of an attempt on
    qint32 m_throwFrame = 0; // throw ticks in this attempt
    qint32 m_power = 0;      // gauge ticks in this attempt
    qint32 m_flightTick = 0; // flight ticks in this attempt
    qint32 m_streak = 0;     // hits since the last miss
    qint32 m_best = 0;       // mirrors Best.dat

    bool m_shownOnce = false;
};
