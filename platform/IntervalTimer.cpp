#include "platform/IntervalTimer.h"

#include "platform/VirtualClock.h"

#include <algorithm>

IntervalTimer::IntervalTimer(int intervalMs, bool enabled, QObject* parent, VirtualClock* clock)
    : QObject(parent), m_interval(intervalMs), m_clock(clock) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(pacedInterval());
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::tick);
    setEnabled(enabled);
}

IntervalTimer::~IntervalTimer() {
    if (m_clock)
        m_clock->stop(this);
}

int IntervalTimer::pacedInterval() const {
    return std::max(m_interval, kGranularityMs);
}

void IntervalTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_clock) {
        if (enabled)
            m_clock->start(this);
        else
            m_clock->stop(this);
    } else if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}
