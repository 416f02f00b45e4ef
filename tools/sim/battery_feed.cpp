#include "battery_feed.h"

namespace sim {

void BatteryFeed::add(Segment s) {
    if (!segments_.empty() && segments_.back().from == s.from) segments_.pop_back();
    if (!segments_.empty() && segments_.back().source == s.source && !s.source) return;
    segments_.push_back(s);
}

void BatteryFeed::use_scripted(Millis from) { add({from, nullptr}); }

void BatteryFeed::play(Millis from, std::unique_ptr<plat::PowerTimeline> trace) {
    add({from, trace.get()});
    traces_.push_back(std::move(trace));
}

bool BatteryFeed::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) {
    const Segment *in_force = nullptr;
    for (const Segment &s : segments_) {
        if (s.from > now) break;
        in_force = &s;
    }
    if (!in_force || !in_force->source) return scripted_.read(out, now);
    return in_force->source->read(out, now - in_force->from);
}

}  // namespace sim
