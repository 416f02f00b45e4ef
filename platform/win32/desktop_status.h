// The power status as the desktop system reports it.
#pragma once

#include <windows.h>

namespace plat::win32 {

// The fields GetSystemPowerStatus has (line, flag, percentage, life times);
// the rest as every source starts them, voltage and temperature 0. On false
// `out` is left as it was.
bool read_desktop_status(SYSTEM_POWER_STATUS_EX2 &out);

}  // namespace plat::win32
