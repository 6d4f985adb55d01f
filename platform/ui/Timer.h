#pragma once
// The window timers. Setting Enabled (to either value) or Interval restarts the count; a tick
// handler is never re-entered: a tick that comes due while the previous one still runs (during
// one of the game's pauses) is dropped.
#include "platform/ui/Control.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace platform::ui {

class Timer : public Control {
public:
    explicit Timer(std::string name, int index = -1) : Control(Kind::Timer, std::move(name), index) {
        Enabled.setQuietly(false);
    }
    ~Timer() override;
    // Milliseconds; 0 never ticks.
    Property<int> Interval{this, 0};
    std::function<void()> onTimer;

    // One tick, as the clock gives it: runs the handler unless the timer is off or already
    // inside its handler.
    void fire();
    bool ticking() const { return m_inTick; }
    bool running() const { return Enabled && Interval > 0; }

    void changed() override;

private:
    bool m_inTick = false;
};

// What makes timers tick: the screen binding's real clock, or the test's hand.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    // The timer was switched, its interval set, or it is going away (gone = true).
    virtual void timerChanged(Timer& timer, bool gone) = 0;
    // Runs work once, as soon as the event being handled is over: like a tick that is due at
    // once, it comes before every tick due later and never while a request holds the windows.
    virtual void queue(std::function<void()> work) = 0;
};

// Timers driven by hand in virtual milliseconds: advance() runs the queued work and fires every
// tick that comes due, in time order.
class ManualTimers final : public TimerHost {
public:
    void timerChanged(Timer& timer, bool gone) override;
    void queue(std::function<void()> work) override;
    // Moves virtual time on by ms, running what was queued and firing the ticks due on the way;
    // advance(0) lets the events due now run, as the program's loop does after each event.
    void advance(std::int64_t ms);
    std::int64_t now() const { return m_now; }
    // Milliseconds until the timer's next tick; -1 when it does not run.
    std::int64_t untilNextTick(const Timer& timer) const;

private:
    void runQueued();

    std::int64_t m_now = 0;
    std::map<Timer*, std::int64_t> m_due;
    std::deque<std::function<void()>> m_queued;
};

} // namespace platform::ui
