/*
 * Ticks are driven either by a tick source or by the QTimer, and beat() decides whether one goes
 * out. In real time m_beatStart holds the phase: enabling resets it and sleeping does not, so
 * runRealTimer can rejoin the beat on waking. A tick source is started and stopped but not told of
 * sleep.
 */
#include "platform/core/IntervalTimer.h"

#include "platform/core/TickSource.h"

#include <algorithm>

IntervalTimer::IntervalTimer(int intervalMs, bool enabled, QObject* parent, TickSource* ticks)
    : QObject(parent), m_interval(intervalMs), m_ticks(ticks) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The first beat after waking may have come early on the timer; the next ones come
        // a whole interval apart.
        if (m_timer.interval() != pacedInterval())
            m_timer.setInterval(pacedInterval());
        beat();
    });
    setEnabled(enabled);
}

IntervalTimer::~IntervalTimer() {
    // The tick source is called here, so it has to outlive this timer.
    if (m_ticks)
        m_ticks->stop(this);
}

int IntervalTimer::pacedInterval() const {
    return std::max(m_interval, kGranularityMs);
}

// On a 16 ms beat, 40 ms after the start leaves 8; exactly on a beat, at 32, the answer is a full
// 16, not 0.
qint64 IntervalTimer::untilNextBeat(qint64 sinceStart, int interval) {
    return interval - sinceStart % interval;
}

void IntervalTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_ticks) {
        if (enabled)
            m_ticks->start(this);
        else
            m_ticks->stop(this);
        return;
    }
    // Restarted even while asleep, so that waking joins the new beat.
    if (enabled)
        m_beatStart.start();
    runRealTimer();
}

void IntervalTimer::setAsleep(bool asleep) {
    if (asleep == m_asleep)
        return;
    m_asleep = asleep;
    if (!m_ticks)
        runRealTimer();
}

void IntervalTimer::runRealTimer() {
    if (!m_enabled || m_asleep) {
        m_timer.stop();
        return;
    }
    m_timer.start(int(untilNextBeat(m_beatStart.elapsed(), pacedInterval())));
}

void IntervalTimer::beat() {
    if (m_enabled && !m_asleep)
        emit tick();
}
