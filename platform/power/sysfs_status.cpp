/*
 * Builds one power record from the parsed values of all supplies and the battery chosen among
 * them. status_of starts from unknown_status and overwrites what it can work out, so a missing
 * capacity or chemistry keeps its unknown mark. The caller picks the battery and the cell count
 * beforehand, the latter from the same pack_voltage that is divided here.
 */
#include "sysfs_status.h"

#include <algorithm>
#include <limits>

#include "power/status_record.h"
#include "sysfs_cells.h"

namespace plat {

namespace {

BYTE line_status(std::span<const NamedSupply> supplies, const SupplyValues *battery) {
    bool reported = false;
    for (const NamedSupply &s : supplies) {
        const SupplyValues &v = *s.values;
        // A supply whose online value could not be read is passed over, not taken as offline, so
        // it alone leaves the answer to the battery's status.
        if (v.type != SupplyType::External || v.device_scope || !v.online) continue;
        if (*v.online > 0) return AC_LINE_ONLINE;
        reported = true;
    }
    if (reported) return AC_LINE_OFFLINE;
    if (!battery || !battery->status) return AC_LINE_UNKNOWN;
    return *battery->status == ChargeStatus::Discharging ? AC_LINE_OFFLINE : AC_LINE_ONLINE;
}

BYTE battery_flag(const SupplyValues &b) {
    if (!b.capacity && !b.status) return BATTERY_FLAG_UNKNOWN;
    BYTE flag = 0;
    if (b.capacity) {
        const int64_t c = std::clamp<int64_t>(*b.capacity, 0, 100);
        // Critical is tested before low, since 4 is below both limits. 33 and 66 themselves set
        // nothing.
        if (c > 66) flag = BATTERY_FLAG_HIGH;
        else if (c < 5) flag = BATTERY_FLAG_CRITICAL;
        else if (c < 33) flag = BATTERY_FLAG_LOW;
    }
    if (b.status == ChargeStatus::Charging) flag |= BATTERY_FLAG_CHARGING;
    return flag;
}

// A signed value in the record's unsigned field, bit for bit; 0 when it does
// not fit in 32 bits.
DWORD signed_field(const std::optional<int64_t> &v, int64_t divisor) {
    if (!v) return 0;
    // Division drops the fraction toward zero: -1999 µA over 1000 becomes -1, stored as
    // 0xFFFFFFFF.
    const int64_t x = *v / divisor;
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<DWORD>(static_cast<int32_t>(x));
}

// The device has no codes for LiFePO4 or LiMn cells: those stay unknown.
std::optional<BYTE> chemistry_code(Technology t) {
    switch (t) {
    case Technology::LiIon: return kChemistryLiIon;
    case Technology::LiPoly: return kChemistryLiPoly;
    case Technology::NiMH: return kChemistryNiMH;
    case Technology::NiCd: return kChemistryNiCd;
    case Technology::LiFe:
    case Technology::LiMn: break;
    }
    return std::nullopt;
}

}  // namespace

bool is_system_battery(const SupplyValues &v) {
    return v.type == SupplyType::Battery && !v.device_scope && v.present.value_or(1) != 0;
}

std::optional<int64_t> pack_voltage(const SupplyValues &b) {
    // A reading of 0 or below is passed over like an absent one, so voltage_now 0 with voltage_avg
    // 3800000 gives 3800000.
    for (const std::optional<int64_t> &uv : {b.voltage_now, b.voltage_avg, b.voltage_ocv})
        if (uv && *uv > 0) return uv;
    return std::nullopt;
}

std::optional<SYSTEM_POWER_STATUS_EX2> status_of(std::span<const NamedSupply> supplies, const NamedSupply *battery,
                                                 int cells) {
    SYSTEM_POWER_STATUS_EX2 s = unknown_status();
    s.ACLineStatus = line_status(supplies, battery ? battery->values : nullptr);
    if (!battery) {
        s.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
        return s;
    }
    const SupplyValues &b = *battery->values;
    const std::optional<int64_t> pack = pack_voltage(b);
    const std::optional<uint32_t> mv = pack ? cell_millivolts(*pack, cells) : std::nullopt;
    // Without a voltage the whole record is withheld, even if the capacity is known;
    // SysfsTree::read then returns false and leaves its output as it was.
    if (!mv) return std::nullopt;
    s.BatteryVoltage = *mv;
    s.BatteryFlag = battery_flag(b);
    if (b.capacity) s.BatteryLifePercent = static_cast<BYTE>(std::clamp<int64_t>(*b.capacity, 0, 100));
    s.BatteryCurrent = signed_field(b.current_now, 1000);
    s.BatteryTemperature = signed_field(b.temp, 1);
    if (const auto code = b.technology ? chemistry_code(*b.technology) : std::nullopt) s.BatteryChemistry = *code;
    return s;
}

}  // namespace plat
