#include "power/status_record.h"

#include <cstring>

namespace plat {

SYSTEM_POWER_STATUS_EX2 unknown_status() {
    SYSTEM_POWER_STATUS_EX2 s;
    // memset rather than {} so the padding is zero too: callers compare and
    // copy whole records.
    std::memset(&s, 0, sizeof s);
    s.ACLineStatus = AC_LINE_UNKNOWN;
    s.BatteryFlag = BATTERY_FLAG_UNKNOWN;
    s.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    s.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    s.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    s.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BatteryChemistry = kChemistryUnknown;
    return s;
}

}  // namespace plat
