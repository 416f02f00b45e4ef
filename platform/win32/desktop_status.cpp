/*
 * Starts a local record from unknown_status() and overlays the five fields the desktop supplies,
 * assigning it to the caller's only once the system call has succeeded.
 */
#include "desktop_status.h"

#include "power/status_record.h"

namespace plat::win32 {

bool read_desktop_status(SYSTEM_POWER_STATUS_EX2 &out) {
    SYSTEM_POWER_STATUS s;
    if (!GetSystemPowerStatus(&s)) return false;
    SYSTEM_POWER_STATUS_EX2 r = unknown_status();
    r.ACLineStatus = s.ACLineStatus;
    r.BatteryFlag = s.BatteryFlag;
    r.BatteryLifePercent = s.BatteryLifePercent;
    r.BatteryLifeTime = s.BatteryLifeTime;
    r.BatteryFullLifeTime = s.BatteryFullLifeTime;
    out = r;
    return true;
}

}  // namespace plat::win32
