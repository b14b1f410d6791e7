// Virtual time for interval timers: nothing ticks until the clock is advanced, and then every
// enabled timer ticks in time order, exactly as often as its paced interval allows.
#pragma once

#include "platform/core/TickSource.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class VirtualClock : public TickSource {
public:
    qint64 now() const { return m_now; }

    // Delivers every tick due within the next `ms` milliseconds, then stands at now + ms.
    void advance(qint64 ms);

    // Delivers ticks one at a time until `done` holds after a tick, or `limitMs` have passed.
    // Returns whether `done` held.
    bool advanceUntil(const std::function<bool()>& done, qint64 limitMs);

    void start(IntervalTimer* timer) override;
    void stop(IntervalTimer* timer) override;

private:
    struct Running {
        IntervalTimer* timer;
        qint64 due;
        quint64 order; // ties go to the timer that was started first
    };

    // Delivers the earliest tick due at or before `until`; false when there is none.
    bool deliverNext(qint64 until);

    qint64 m_now = 0;
    quint64 m_starts = 0;
    std::vector<Running> m_running;
};
