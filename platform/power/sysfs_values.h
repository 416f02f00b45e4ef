// What one power supply of Linux's power-supply class reports, parsed from
// its `uevent` or its attribute files (kernel ABI: sysfs-class-power).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

// The attributes the layer reads, in one table for both forms they come in:
// an attribute file `voltage_now`, or a line POWER_SUPPLY_VOLTAGE_NOW=... of
// the supply's uevent.
enum class Prop : uint8_t {
    Type,
    Scope,
    Present,
    Online,
    Status,
    Capacity,
    VoltageNow,
    VoltageAvg,
    VoltageOcv,
    VoltageMinDesign,
    VoltageMaxDesign,
    Temp,
    CurrentNow,
    Technology,
    EnergyFullDesign,
    ChargeFullDesign,
};
constexpr int kPropCount = 16;

struct PropName {
    const char *file;      // attribute file in the supply's folder
    std::string_view key;  // uevent key after POWER_SUPPLY_
};
inline constexpr PropName kPropNames[kPropCount] = {
    {"type", "TYPE"},
    {"scope", "SCOPE"},
    {"present", "PRESENT"},
    {"online", "ONLINE"},
    {"status", "STATUS"},
    {"capacity", "CAPACITY"},
    {"voltage_now", "VOLTAGE_NOW"},
    {"voltage_avg", "VOLTAGE_AVG"},
    {"voltage_ocv", "VOLTAGE_OCV"},
    {"voltage_min_design", "VOLTAGE_MIN_DESIGN"},
    {"voltage_max_design", "VOLTAGE_MAX_DESIGN"},
    {"temp", "TEMP"},
    {"current_now", "CURRENT_NOW"},
    {"technology", "TECHNOLOGY"},
    {"energy_full_design", "ENERGY_FULL_DESIGN"},
    {"charge_full_design", "CHARGE_FULL_DESIGN"},
};

// Sets of attributes, a bit each.
using PropSet = uint32_t;
constexpr PropSet bit(Prop p) { return PropSet{1} << static_cast<int>(p); }
constexpr PropSet kEveryProp = (PropSet{1} << kPropCount) - 1;

enum class SupplyType : uint8_t { Battery, External, Other };  // External: Mains, USB*, Wireless
enum class ChargeStatus : uint8_t { Charging, Discharging, NotCharging, Full };
// The kernel's names: Li-ion, Li-poly, LiFe (LiFePO4), LiMn, NiMH, NiCd.
enum class Technology : uint8_t { LiIon, LiPoly, LiFe, LiMn, NiMH, NiCd };

// Absent means missing, unreadable or not understood: the kernel leaves out
// what a driver cannot tell, and garbage tells nothing either.
struct SupplyValues {
    std::optional<SupplyType> type;
    bool device_scope = false;  // scope Device: a peripheral's own battery
    std::optional<int64_t> present;
    std::optional<int64_t> online;
    std::optional<ChargeStatus> status;         // Unknown counts as absent
    std::optional<int64_t> capacity;            // percent
    std::optional<int64_t> voltage_now;         // µV
    std::optional<int64_t> voltage_avg;         // µV
    std::optional<int64_t> voltage_ocv;         // µV, open circuit
    std::optional<int64_t> voltage_min_design;  // µV, usually the pack's nominal voltage
    std::optional<int64_t> voltage_max_design;  // µV, usually its full-charge voltage
    std::optional<int64_t> temp;                // tenths of a degree Celsius
    std::optional<int64_t> current_now;         // µA
    std::optional<Technology> technology;
    std::optional<int64_t> energy_full_design;  // µWh
    std::optional<int64_t> charge_full_design;  // µAh
    PropSet seen = 0;                           // what was set, understood or not

    void set(Prop p, std::string_view text);
};

// Takes every POWER_SUPPLY_ line it knows, the last one too when the text
// does not end in a newline, and stops once it has the name and `enough`;
// false when the text is not a power supply's uevent at all (no
// POWER_SUPPLY_NAME line before it stopped). A caller that read only the
// start of a longer file drops its cut-off last line first.
bool parse_uevent(std::string_view text, SupplyValues &out, PropSet enough = kEveryProp);

}  // namespace plat
