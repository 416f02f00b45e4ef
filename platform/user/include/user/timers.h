// Timers of one program, soonest first. An overdue timer gives one message
// and moves on by whole periods, so elapses coalesce.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

#include "core/clock.h"

namespace plat {

class Timers {
public:
    static constexpr Millis kMinimumPeriod = 10;

    struct Due {
        HWND window;
        UINT_PTR id;
    };

    void set(HWND window, UINT_PTR id, UINT period_ms, Millis now);
    bool kill(HWND window, UINT_PTR id);
    void kill_all(HWND window);

    // The soonest timer due by `now`, rescheduled past `now`.
    std::optional<Due> take_due(Millis now);
    Millis next_deadline() const;  // kForever when there is none

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        Millis period;
        Millis due;
    };
    std::vector<Timer> timers_;  // sorted by due
    void insert(const Timer &t);
};

}  // namespace plat
