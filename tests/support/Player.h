// The player's side of an attempt, the same against the game's rig and against the window: hold
// the charge button for so many gauge ticks, let go, and wait for the outcome, in virtual time.
#pragma once

#include "platform/core/IntervalTimer.h"
#include "support/VirtualClock.h"

#include <functional>

class Player {
public:
    // What the player's hands and eyes reach: the charge button, the walk, the target, the end.
    struct Hands {
        std::function<void()> press;
        std::function<void()> release;
        std::function<void()> stopWalk;
        std::function<int()> targetLeft;
        std::function<bool()> ended;
    };

    // How long the button is held for `power` gauge ticks.
    static constexpr qint64 holdTime(int power) {
        return qint64(power) * IntervalTimer::kGranularityMs;
    }

    Player(VirtualClock& clock, Hands hands) : m_clock(clock), m_hands(std::move(hands)) {}

    // Presses and holds for exactly `power` gauge ticks, still holding.
    void hold(int power) {
        m_hands.press();
        m_clock.advance(holdTime(power));
    }
    void letGo() { m_hands.release(); }
    // Holds for `power` gauge ticks and lets go.
    void charge(int power) {
        hold(power);
        letGo();
    }
    // Lets the target walk to `left` and stops it there, as if caught between two steps; false
    // when it never gets there.
    bool holdTarget(int left) {
        if (m_hands.targetLeft() != left &&
            !m_clock.advanceUntil([this, left] { return m_hands.targetLeft() == left; }, 60000))
            return false;
        m_hands.stopWalk();
        return true;
    }
    // Runs until the attempt ends; false when it does not within `limitMs`.
    bool waitForOutcome(qint64 limitMs = 5000) {
        return m_clock.advanceUntil(m_hands.ended, limitMs);
    }
    // Throws with `power` at a target held at `left` and runs until the attempt ends.
    bool throwAt(int power, int left) {
        if (!holdTarget(left))
            return false;
        charge(power);
        return waitForOutcome();
    }

private:
    VirtualClock& m_clock;
    Hands m_hands;
};
