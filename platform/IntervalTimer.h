// An interval timer with the classic enabled flag: enabling a stopped timer starts its interval
// afresh, disabling stops further ticks, and setting the flag to the value it has changes nothing.
#pragma once

#include <QObject>
#include <QTimer>

class VirtualClock;

class IntervalTimer : public QObject {
    Q_OBJECT

public:
    // The classic desktop delivered timer messages no faster than its tick of about 16 ms, so a
    // 1 ms timer really ticked every 16 ms. The game's balance (power per second of holding, the
    // judge running a few times between two ball moves) was made for that, so shorter intervals
    // are paced to it.
    static constexpr int kGranularityMs = 16;

    // With a clock, ticks come from it (virtual time, for tests); without one, from a QTimer.
    IntervalTimer(int intervalMs, bool enabled, QObject* parent, VirtualClock* clock = nullptr);
    ~IntervalTimer() override;

    int interval() const { return m_interval; }
    int pacedInterval() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void tick();

private:
    friend class VirtualClock;

    int m_interval;
    bool m_enabled = false;
    VirtualClock* m_clock;
    QTimer m_timer;
};
