// The power record as every source starts it: everything the layer cannot
// know marked unknown, so a source sets only what it measured.
#pragma once

#include <windows.h>

namespace plat {

// The device's battery chemistry codes (BatteryChemistry).
constexpr BYTE kChemistryNiCd = 0x02;
constexpr BYTE kChemistryNiMH = 0x03;
constexpr BYTE kChemistryLiIon = 0x04;
constexpr BYTE kChemistryLiPoly = 0x05;
constexpr BYTE kChemistryUnknown = 0xFF;

// Main battery: line and flag unknown, percentage and life times unknown,
// voltage, current and temperature 0. Backup battery: unknown (Linux does
// not report the clock cell). Chemistry unknown. Padding bytes are zero.
SYSTEM_POWER_STATUS_EX2 unknown_status();

}  // namespace plat
