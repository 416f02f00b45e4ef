// Timers of one program, soonest first. An overdue timer gives one message
// and moves on by whole periods, so elapses coalesce.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

#include "core/clock.h"

namespace plat {

// Which timers a GetMessageW call takes: any, one window's, or only those
// without a window.
struct TimerFilter {
    HWND window = nullptr;
    bool thread_only = false;
    bool matches(HWND w) const { return thread_only ? w == nullptr : (!window || w == window); }
};

class Timers {
public:
    static constexpr Millis kMinimumPeriod = 10;

    struct Due {
        HWND window;
        UINT_PTR id;
        TIMERPROC proc;
    };

    void set(HWND window, UINT_PTR id, UINT period_ms, Millis now, TIMERPROC proc = nullptr);
    bool kill(HWND window, UINT_PTR id);
    void kill_all(HWND window);
    bool has(HWND window, UINT_PTR id, TIMERPROC proc) const;
    // An identifier no timer without a window has yet.
    UINT_PTR new_thread_id();
    bool has_thread_timer(UINT_PTR id) const;

    using Filter = TimerFilter;
    // The soonest timer due by `now` that the filter takes, rescheduled past `now`.
    std::optional<Due> take_due(Millis now, Filter filter = {});
    Millis next_deadline(Filter filter = {}) const;  // kForever when there is none

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        Millis period;
        Millis due;
        TIMERPROC proc;
    };
    UINT_PTR last_thread_id_ = 0;
    std::vector<Timer> timers_;  // sorted by due
    void insert(const Timer &t);
};

}  // namespace plat
