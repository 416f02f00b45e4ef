// How the supplies Linux lists become the device's power record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <windows.h>

#include "sysfs_values.h"

namespace plat {

struct NamedSupply {
    std::string_view name;
    const SupplyValues *values;
    uint64_t identity = 0;  // changes when the supply is replaced under the same name
};

// A system battery: type Battery, scope not Device (a mouse's or a pad's
// own cell), `present` not 0.
bool is_system_battery(const SupplyValues &v);

// The pack's voltage in µV: voltage_now, else voltage_avg, else
// voltage_ocv, the first that reads as a positive number.
std::optional<int64_t> pack_voltage(const SupplyValues &battery);

// The record for `battery` (one of `supplies`, or null when there is none),
// with its voltage shared among `cells` in series; nothing when the battery
// has no voltage that can be read.
//
// ACLineStatus: 1 when a Mains, USB or Wireless supply (not of scope Device)
// is online (`online` 1, or 2 for a programmable charger); 0 when such
// supplies report and none is online; otherwise from the battery's status
// (Charging, Full, Not charging: 1; Discharging: 0); else 255.
//
// BatteryFlag: 128 without a battery. Otherwise from `capacity`: 1 above
// 66, 2 below 33, 4 below 5 (instead of 2), none in between; plus 8 while
// Charging; 255 when neither capacity nor status is known.
//
// Percentage: capacity clamped to 0..100, else 255. Voltage: per cell,
// rounded to whole mV. Temperature and current (mA, truncated) are signed
// values stored bit for bit, 0 when unknown. Chemistry from `technology`.
std::optional<SYSTEM_POWER_STATUS_EX2> status_of(std::span<const NamedSupply> supplies, const NamedSupply *battery,
                                                 int cells);

}  // namespace plat
