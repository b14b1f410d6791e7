// Where an interval timer's ticks come from when not from the real clock: tests deliver them in
// virtual time.
#pragma once

class IntervalTimer;

class TickSource {
public:
    // From now on, ticks `timer` every paced interval, until stopped.
    virtual void start(IntervalTimer* timer) = 0;
    // No more ticks for `timer`; harmless when it gets none.
    virtual void stop(IntervalTimer* timer) = 0;

protected:
    ~TickSource() = default;
};
