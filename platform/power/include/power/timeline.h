// A power source that plays back readings set in advance: the scripted
// battery of the virtual device, and the in-memory form of a trace file.
#pragma once

#include <cstdint>
#include <vector>

#include "power/power_source.h"

namespace plat {

struct Reading {
    uint32_t voltage_mv = 0;
    uint8_t ac = 0;              // ACLineStatus: 0, 1 or 255
    uint8_t flag = 0;            // BatteryFlag bits
    int32_t temperature = 0;     // tenths of a degree Celsius, may be negative
    uint8_t life_percent = 255;  // BatteryLifePercent, 255 unknown
    int32_t current_ma = 0;
};

// Entries may be added in any order; one added at the same time as an
// earlier one replaces it. The entry in force at `now` is the last one whose
// time has come; before the first one every read fails.
//
// A read fills the fields above and marks the rest of the record unknown
// (life times 0xFFFFFFFF, backup battery unknown). BatteryChemistry is
// Li-ion (0x04): the cell every handheld of the device's kind carries, and
// what a trace recorded on one would have said.
class PowerTimeline final : public PowerSource {
public:
    // This reading from `at` on.
    void set(Millis at, const Reading &r);
    // From `from` to `to` the voltage moves linearly from start.voltage_mv
    // to end_mv (to the nearest mV; other fields as start); from `to` on it
    // stays at end_mv. With `to` <= `from` it is end_mv from `from` on.
    void ramp(Millis from, Millis to, const Reading &start, uint32_t end_mv);
    // Queries fail from `at` on, until a later set or ramp.
    void fail(Millis at);

    // Every entry moved `origin` later: a trace counts from the program's
    // start, a real display's clock from the machine's.
    void start_at(Millis origin);
    // Never allocates.
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override;
    bool empty() const { return entries_.empty(); }

private:
    enum class Kind : uint8_t { Set, Ramp, Fail };
    struct Entry {
        Millis at = 0;
        Kind kind = Kind::Set;
        Reading reading;
        Millis ramp_end = 0;
        uint32_t end_mv = 0;
    };

    void put(const Entry &e);
    static uint32_t voltage_at(const Entry &e, Millis now);

    std::vector<Entry> entries_;  // sorted by time, one per time
};

}  // namespace plat
