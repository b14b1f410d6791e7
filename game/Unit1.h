// The main window: the playfield, the game's counters and every rule, one handler each.
#pragma once

#include <QMainWindow>
#include <QtGlobal>
#include <memory>

class IntervalTimer;
class TImage;
class TKSavePosIni;
class VirtualClock;
namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Timers tick from `clock` when one is given (tests drive virtual time), otherwise in real
    // time.
    explicit TForm1(VirtualClock* clock = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class GameTest;

    // Creation, the new attempt and the best record.
    void FormCreate();
    void Button2Click();
    void N1Click();
    void Load();
    void Save();
    // Walk, charge, throw and flight.
    void Timer1Timer();
    void Button1MouseDown();
    void Timer2Timer();
    void Button1MouseUp();
    void Timer3Timer();
    void Timer4Timer();
    // Judging and scoring.
    void Timer5Timer();
    // Help menu.
    void ReadmeR1Click();
    void About1Click();

    // A picture that fails to load is reported and the sprite keeps what it shows; the rule goes
    // on.
    void LoadPose(TImage* sprite, const QString& fileName);
    void ShowBest();
    void connectTimer(IntervalTimer* timer, void (TForm1::*handler)());

    std::unique_ptr<Ui::TForm1> ui;
    IntervalTimer* Timer1; // walk
    IntervalTimer* Timer2; // gauge
    IntervalTimer* Timer3; // throw
    IntervalTimer* Timer4; // flight
    IntervalTimer* Timer5; // judge
    // The window's size and state, from one run to the next.
    TKSavePosIni* KSavePosIni1;

    qint32 FWalkDir = 0;    // 1 walks left, 0 walks right
    qint32 FCharging = 0;   // 1 from the first press of an attempt on
    qint32 FThrowFrame = 0; // throw ticks in this attempt
    qint32 FPower = 0;      // gauge ticks in this attempt
    qint32 FFlightTick = 0; // flight ticks in this attempt
    qint32 FStreak = 0;     // hits since the last miss
    qint32 FBest = 0;       // mirrors Best.dat

    bool m_shownOnce = false;
};
