// The layer's time: milliseconds from an arbitrary start, as the driver's
// clock gives it. Timers and power sources count in it without a driver.
#pragma once

#include <cstdint>

namespace plat {

using Millis = int64_t;

constexpr Millis kForever = INT64_MAX;

}  // namespace plat
