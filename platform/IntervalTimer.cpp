/*
 * Runs from one of two clocks: the TickSource when one is given, otherwise its own QTimer, whose
 * interval is never below kGranularityMs.
 */
#include "platform/IntervalTimer.h"

#include "platform/TickSource.h"

#include <algorithm>

IntervalTimer::IntervalTimer(int intervalMs, bool enabled, QObject* parent, TickSource* ticks)
    : QObject(parent), m_interval(intervalMs), m_ticks(ticks) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(pacedInterval());
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::tick);
    setEnabled(enabled);
}

IntervalTimer::~IntervalTimer() {
    // The source was handed this pointer by start() and must drop it before the object goes.
    if (m_ticks)
        m_ticks->stop(this);
}

int IntervalTimer::pacedInterval() const {
    return std::max(m_interval, kGranularityMs);
}

void IntervalTimer::setEnabled(bool enabled) {
    // Enabling twice must not restart a running QTimer's interval.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_ticks) {
        if (enabled)
            m_ticks->start(this);
        else
            m_ticks->stop(this);
    } else if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}
