/*
 * Keeps one entry per running timer and jumps from one due time to the next, calling the timer's
 * beat at each.
 */
#include "support/VirtualClock.h"

#include "platform/core/IntervalTimer.h"

#include <algorithm>

void VirtualClock::start(IntervalTimer* timer) {
    // Restarting drops the old entry, so the interval counts anew from now.
    stop(timer);
    m_running.push_back({timer, m_now + timer->pacedInterval(), m_starts++});
}

void VirtualClock::stop(IntervalTimer* timer) {
    std::erase_if(m_running, [timer](const Running& r) { return r.timer == timer; });
}

bool VirtualClock::deliverNext(qint64 until) {
    const auto next = std::min_element(
        m_running.begin(), m_running.end(), [](const Running& a, const Running& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    if (next == m_running.end() || next->due > until)
        return false;
    IntervalTimer* timer = next->timer;
    m_now = next->due;
    // Rescheduled before the beat, which may change m_running and leave next dangling.
    next->due += timer->pacedInterval();
    timer->beat(); // may start or stop any timer, this one included
    return true;
}

void VirtualClock::advance(qint64 ms) {
    const qint64 until = m_now + ms;
    while (deliverNext(until)) {
    }
    m_now = until;
}

bool VirtualClock::advanceUntil(const std::function<bool()>& done, qint64 limitMs) {
    const qint64 until = m_now + limitMs;
    while (deliverNext(until)) {
        // Asked only after a tick, so a condition that already holds still lets one due tick
        // through.
        if (done())
            return true;
    }
    m_now = until;
    return done();
}
