#include "power/timeline.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "power/status_record.h"

namespace plat {

void PowerTimeline::set(Millis at, const Reading &r) { put({at, Kind::Set, r, 0, 0}); }

void PowerTimeline::ramp(Millis from, Millis to, const Reading &start, uint32_t end_mv) {
    put({from, Kind::Ramp, start, to, end_mv});
}

void PowerTimeline::fail(Millis at) { put({at, Kind::Fail, {}, 0, 0}); }

void PowerTimeline::put(const Entry &e) {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), e.at, [](const Entry &x, Millis at) { return x.at < at; });
    if (it != entries_.end() && it->at == e.at) *it = e;
    else entries_.insert(it, e);
}

void PowerTimeline::start_at(Millis origin) {
    // A time past the clock's range stays at its end: never reached.
    const auto later = [origin](Millis t) {
        return t > std::numeric_limits<Millis>::max() - origin ? std::numeric_limits<Millis>::max() : t + origin;
    };
    for (Entry &e : entries_) {
        e.at = later(e.at);
        e.ramp_end = later(e.ramp_end);
    }
}

uint32_t PowerTimeline::voltage_at(const Entry &e, Millis now) {
    // Past this line now < ramp_end, and read passes only entries with e.at <= now, so the divisor
    // below is never zero. A ramp from 4000 to 3000 mV over 0 to 1000 gives 3750 at 250.
    if (now >= e.ramp_end) return e.end_mv;
    // Differences in unsigned arithmetic: exact for any two clock values,
    // where a signed subtraction could overflow.
    const double done = static_cast<double>(static_cast<uint64_t>(now) - static_cast<uint64_t>(e.at)) /
                        static_cast<double>(static_cast<uint64_t>(e.ramp_end) - static_cast<uint64_t>(e.at));
    const double start = e.reading.voltage_mv;
    const double end = e.end_mv;
    // Both ends are positive, so adding a half rounds as llround would,
    // without pulling in libm for the one call.
    return static_cast<uint32_t>(start + (end - start) * done + 0.5);
}

bool PowerTimeline::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) {
    auto it =
        std::upper_bound(entries_.begin(), entries_.end(), now, [](Millis t, const Entry &x) { return t < x.at; });
    if (it == entries_.begin()) return false;
    const Entry &e = *--it;
    if (e.kind == Kind::Fail) return false;

    const Reading &r = e.reading;
    SYSTEM_POWER_STATUS_EX2 s = unknown_status();
    s.ACLineStatus = r.ac;
    s.BatteryFlag = r.flag;
    s.BatteryLifePercent = r.life_percent;
    s.BatteryVoltage = e.kind == Kind::Ramp ? voltage_at(e, now) : r.voltage_mv;
    s.BatteryCurrent = static_cast<DWORD>(r.current_ma);
    s.BatteryTemperature = static_cast<DWORD>(r.temperature);
    s.BatteryChemistry = kChemistryLiIon;
    std::memcpy(&out, &s, sizeof s);
    return true;
}

}  // namespace plat
