// Where GetSystemPowerStatusEx2 gets its readings from.
#pragma once

#include <windows.h>

#include "core/clock.h"

namespace plat {

class PowerSource {
public:
    virtual ~PowerSource() = default;
    // Fills `out` with fresh values as of `now` (the layer's clock). On
    // false `out` is left exactly as it was.
    virtual bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) = 0;
};

}  // namespace plat
