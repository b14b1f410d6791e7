// An interval timer with an enabled flag: enabling a stopped timer starts its interval afresh,
// disabling stops further ticks, and setting the flag to the value it has changes nothing.
#pragma once

#include <QObject>
#include <QTimer>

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

    int interval() const { return m_interval; }
    int pacedInterval() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void tick();

private:
    int m_interval;
    bool m_enabled = false;
    TickSource* m_ticks;
    QTimer m_timer;
};
