#include "user/timers.h"

#include <algorithm>

namespace plat {

// After the others due at the same time, so equal timers take turns.
void Timers::insert(const Timer &t) {
    auto at =
        std::upper_bound(timers_.begin(), timers_.end(), t.due, [](Millis due, const Timer &o) { return due < o.due; });
    timers_.insert(at, t);
}

void Timers::set(HWND window, UINT_PTR id, UINT period_ms, Millis now) {
    // Nothing fires more often than every 10 ms, as on the desktop; a zero
    // period would otherwise fire without end.
    const Millis period = std::max<Millis>(kMinimumPeriod, period_ms);
    kill(window, id);
    insert({window, id, period, now + period});
}

bool Timers::kill(HWND window, UINT_PTR id) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer &t) { return t.window == window && t.id == id; });
    return timers_.size() != before;
}

void Timers::kill_all(HWND window) {
    std::erase_if(timers_, [&](const Timer &t) { return t.window == window; });
}

std::optional<Timers::Due> Timers::take_due(Millis now) {
    if (timers_.empty() || timers_.front().due > now) return std::nullopt;
    // Moved on in place: the tick must not allocate.
    Timer t = timers_.front();
    const Due due{t.window, t.id};
    t.due += ((now - t.due) / t.period + 1) * t.period;
    size_t i = 0;
    while (i + 1 < timers_.size() && timers_[i + 1].due <= t.due) {
        timers_[i] = timers_[i + 1];
        ++i;
    }
    timers_[i] = t;
    return due;
}

Millis Timers::next_deadline() const { return timers_.empty() ? kForever : timers_.front().due; }

}  // namespace plat
