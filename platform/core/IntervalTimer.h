// An interval timer with an enabled flag: enabling a stopped timer starts its interval afresh,
// disabling stops further ticks, and setting the flag to the value it has changes nothing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

class TickSource;

class IntervalTimer : public QObject {
    Q_OBJECT

public:
    // The game was balanced for timers that tick no faster than every 16 ms: that sets how much
    // power a second of holding gives and how often the judge looks between two ball moves. So
    // shorter intervals are paced to it.
    static constexpr int kGranularityMs = 16;

    // Ticks come from `ticks` when one is given (virtual time, for tests), else from a QTimer.
    IntervalTimer(int intervalMs, bool enabled, QObject* parent, TickSource* ticks = nullptr);
    ~IntervalTimer() override;

    int pacedInterval() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // An asleep timer keeps its beat but leaves its ticks out, and in real time does not wake
    // the process for them; woken, it ticks again on the same beat. Enabling and disabling work
    // as ever while it sleeps.
    bool isAsleep() const { return m_asleep; }
    void setAsleep(bool asleep);

    // One beat of the interval, from the tick source: a tick unless asleep.
    void beat();

    // How long after `sinceStart` ms on a beat of `interval` ms the next beat comes.
    static qint64 untilNextBeat(qint64 sinceStart, int interval);

signals:
    void tick();

private:
    void runRealTimer();

    int m_interval;
    bool m_enabled = false;
    bool m_asleep = false;
    TickSource* m_ticks;
    QTimer m_timer;
    QElapsedTimer m_beatStart; // real time only: when the running beat started
};
