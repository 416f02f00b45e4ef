/*
 * Answers battery readings from a list of segments, each naming the source in force from its start
 * time on. read() takes the last segment begun by `now`, asks its source, then adds the offsets
 * active at that moment. Segments must be added in time order, because the search stops at the
 * first later one.
 */
#include "battery_feed.h"

#include <algorithm>
#include <cstdint>

namespace sim {

void BatteryFeed::add(Segment s) {
    if (!segments_.empty() && segments_.back().from == s.from) segments_.pop_back();
    // Only a repeated scripted segment is dropped; a trace always starts its own time 0.
    if (!segments_.empty() && segments_.back().source == s.source && !s.source) return;
    segments_.push_back(s);
}

void BatteryFeed::use_scripted(Millis from) { add({from, nullptr}); }

void BatteryFeed::play(Millis from, std::unique_ptr<plat::PowerTimeline> trace) {
    add({from, trace.get()});
    traces_.push_back(std::move(trace));
}

void BatteryFeed::offset(Millis from, Millis to, int32_t delta_mv) {
    if (to > from && delta_mv) offsets_.push_back({from, to, delta_mv});
}

bool BatteryFeed::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) {
    const Segment *in_force = nullptr;
    for (const Segment &s : segments_) {
        if (s.from > now) break;
        in_force = &s;
    }
    const bool fresh =
        !in_force || !in_force->source ? scripted_.read(out, now) : in_force->source->read(out, now - in_force->from);
    if (!fresh) return false;
    int64_t mv = out.BatteryVoltage;
    for (const Offset &o : offsets_)
        if (now >= o.from && now < o.to) mv += o.delta_mv;
    // Summed in 64 bits, so a large negative offset gives 0 instead of wrapping.
    out.BatteryVoltage = static_cast<DWORD>(std::clamp<int64_t>(mv, 0, UINT32_MAX));
    return true;
}

}  // namespace sim
