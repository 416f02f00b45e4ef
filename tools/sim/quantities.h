// Numbers with units as scenarios write them, and virtual times as the log
// shows them. Parsing is exact decimal arithmetic, so 1.5h is 5400000 ms on
// every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/driver.h"

namespace sim {

using plat::Millis;

// The longest single wait or ramp: far beyond any battery's life, and small
// enough that sums of them never overflow the clock.
constexpr Millis kMaxDuration = Millis{1000} * 24 * 3600 * 1000;

// 500ms, 2s, 1.5min, 1.5h, 1d, or parts run together (1h30min): decimal
// numbers with units, at least 0 and a whole number of milliseconds.
[[nodiscard]] std::optional<Millis> parse_duration(std::string_view s, std::string &error);
// 3850mV or 3.85V, to whole millivolts.
[[nodiscard]] std::optional<uint32_t> parse_voltage(std::string_view s, std::string &error);
// 25C, 31.5C, -5.2C, to tenths of a degree.
[[nodiscard]] std::optional<int32_t> parse_temperature(std::string_view s, std::string &error);
// A whole number from lo to hi.
[[nodiscard]] std::optional<int64_t> parse_integer(std::string_view s, int64_t lo, int64_t hi, std::string &error);

// 00:00:01.000, hours counting on past 24.
std::string clock_text(Millis t);
// A short label: 0s, 45s, 10min, 2h, 1h 30min, 1d 6h.
std::string span_text(Millis t);

}  // namespace sim
