// How the supplies Linux lists become the device's power record.
#pragma once

#include <span>
#include <string_view>

#include <windows.h>

#include "power/sysfs_values.h"

namespace plat {

struct NamedSupply {
    std::string_view name;
    const SupplyValues *values;
};

// The battery is the first system battery in name order: type Battery,
// scope not Device (a mouse's or a pad's own cell), `present` not 0.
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
// Percentage: capacity clamped to 0..100, else 255. Voltage: voltage_now,
// else voltage_avg, in whole mV (truncated), else 0. Temperature and
// current (mA, truncated) are signed values stored bit for bit, 0 when
// unknown. Chemistry from `technology`.
SYSTEM_POWER_STATUS_EX2 status_of(std::span<const NamedSupply> supplies);

}  // namespace plat
