// Battery readings recorded over time, played back as a power source.
//
// A trace is a text file of comma-separated values, one reading per line:
//
//     seconds,voltage_mv,ac,flag,temperature
//
//   seconds      time from the program's start; a decimal point is allowed
//                (1.5), no sign or exponent; kept to the nearest millisecond
//   voltage_mv   battery voltage in millivolts, 0 to 4294967295
//   ac           ACLineStatus: 0 (battery), 1 (mains) or 255 (unknown)
//   flag         BatteryFlag, 0 to 255 (1 high, 2 low, 4 critical,
//                8 charging, 128 no battery, 255 unknown)
//   temperature  tenths of a degree Celsius, signed 32-bit (-52 is -5.2 °C)
//
// Spaces around a field and a carriage return at the line's end are
// ignored. Blank lines and lines whose first character (after spaces) is `#`
// are comments; a UTF-8 byte-order mark at the start is skipped. The first
// other line is a header, and skipped, when its fields are the column names
// `seconds,voltage_mv,ac,flag,temperature`; any other line that does not
// parse is an error at its line. Times must not decrease; of two lines with
// the same time the later counts. The file must be a regular file of at
// most kMaxTraceBytes.
//
// The reading in force at time t is the last line whose time has come;
// before the first line's time every query fails. Percentage is unknown and
// current 0 throughout.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "power/timeline.h"

namespace plat {

// Nine days of a reading a second; past that a trace is a mistake.
constexpr size_t kMaxTraceBytes = size_t{16} << 20;

// nullptr on failure, with `error` saying "FILE:LINE: what is wrong",
// "FILE: holds no readings", "FILE: too large (limit 16 MiB)" or
// "FILE: cannot read: reason".
[[nodiscard]] std::unique_ptr<PowerTimeline> load_trace(const std::string &path, std::string &error);
// The same for a trace's text, with `path` only naming it in errors.
[[nodiscard]] std::unique_ptr<PowerTimeline> parse_trace(std::string_view text, const std::string &path,
                                                         std::string &error);

}  // namespace plat
