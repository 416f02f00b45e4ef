// The fields of a power record that a source sets, as one comparable value
// that prints itself when a check fails.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>

#include <windows.h>

namespace plat::test {

struct Fields {
    int ac = 255;
    int flag = 255;
    int percent = 255;
    uint32_t mv = 0;
    int32_t current_ma = 0;
    int32_t temperature = 0;
    int chemistry = 0xFF;

    bool operator==(const Fields &) const = default;
};

inline Fields fields_of(const SYSTEM_POWER_STATUS_EX2 &s) {
    return {s.ACLineStatus,
            s.BatteryFlag,
            s.BatteryLifePercent,
            s.BatteryVoltage,
            static_cast<int32_t>(s.BatteryCurrent),
            static_cast<int32_t>(s.BatteryTemperature),
            s.BatteryChemistry};
}

inline std::ostream &operator<<(std::ostream &os, const Fields &f) {
    return os << "{ac " << f.ac << ", flag " << f.flag << ", percent " << f.percent << ", " << f.mv << " mV, "
              << f.current_ma << " mA, temperature " << f.temperature << ", chemistry " << f.chemistry << "}";
}

// A record no source would write, to show one was left alone.
inline SYSTEM_POWER_STATUS_EX2 sentinel_record() {
    SYSTEM_POWER_STATUS_EX2 s;
    std::memset(&s, 0xA5, sizeof s);
    return s;
}

// Byte for byte, padding included: the sentinel fills that too, and a
// source that wrote any of it did not leave the record alone.
inline bool same_bytes(const SYSTEM_POWER_STATUS_EX2 &a, const SYSTEM_POWER_STATUS_EX2 &b) {
    std::array<unsigned char, sizeof a> left{}, right{};
    std::memcpy(left.data(), &a, sizeof a);
    std::memcpy(right.data(), &b, sizeof b);
    return left == right;
}

}  // namespace plat::test
