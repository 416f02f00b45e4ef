// The program's timers, and SetTimer and KillTimer over them.

#include "user/timers.h"

#include <algorithm>

#include "user.h"

namespace plat {

// After the others due at the same time, so equal timers take turns.
void Timers::insert(const Timer &t) {
    auto at =
        std::upper_bound(timers_.begin(), timers_.end(), t.due, [](Millis due, const Timer &o) { return due < o.due; });
    timers_.insert(at, t);
}

void Timers::set(HWND window, UINT_PTR id, UINT period_ms, Millis now, TIMERPROC proc) {
    // Nothing fires more often than every 10 ms, as on the desktop; a zero
    // period would otherwise fire without end.
    const Millis period = std::max<Millis>(kMinimumPeriod, period_ms);
    kill(window, id);
    insert({window, id, period, now + period, proc});
}

bool Timers::kill(HWND window, UINT_PTR id) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer &t) { return t.window == window && t.id == id; });
    return timers_.size() != before;
}

void Timers::kill_all(HWND window) {
    std::erase_if(timers_, [&](const Timer &t) { return t.window == window; });
}

bool Timers::has(HWND window, UINT_PTR id, TIMERPROC proc) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer &t) { return t.window == window && t.id == id && t.proc == proc; });
}

UINT_PTR Timers::new_thread_id() {
    do ++last_thread_id_;
    while (last_thread_id_ == 0 || has_thread_timer(last_thread_id_));
    return last_thread_id_;
}

bool Timers::has_thread_timer(UINT_PTR id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer &t) { return !t.window && t.id == id; });
}

std::optional<Timers::Due> Timers::take_due(Millis now, Filter filter) {
    size_t i = 0;
    while (i < timers_.size() && timers_[i].due <= now && !filter.matches(timers_[i].window)) ++i;
    if (i == timers_.size() || timers_[i].due > now) return std::nullopt;
    // Moved on in place: the tick must not allocate.
    Timer t = timers_[i];
    const Due due{t.window, t.id, t.proc};
    t.due += ((now - t.due) / t.period + 1) * t.period;
    while (i + 1 < timers_.size() && timers_[i + 1].due <= t.due) {
        timers_[i] = timers_[i + 1];
        ++i;
    }
    timers_[i] = t;
    return due;
}

Millis Timers::next_deadline(Filter filter) const {
    for (const Timer &t : timers_)
        if (filter.matches(t.window)) return t.due;
    return kForever;
}

}  // namespace plat

using namespace plat;

// A window's timer keeps the identifier asked for; one without a window
// gets a new identifier unless it names one of those already.
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    Context &c = Context::current();
    Timers &t = c.timers();
    if (!hWnd) {
        const UINT_PTR id = nIDEvent && t.has_thread_timer(nIDEvent) ? nIDEvent : t.new_thread_id();
        t.set(nullptr, id, uElapse, c.driver().timer_base(), lpTimerFunc);
        return id;
    }
    if (!c.windows().find(hWnd)) return 0;
    t.set(hWnd, nIDEvent, uElapse, c.driver().timer_base(), lpTimerFunc);
    return nIDEvent ? nIDEvent : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    return Context::current().timers().kill(hWnd, uIDEvent) ? TRUE : FALSE;
}
