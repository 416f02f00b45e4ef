/*
 * Answers a power query from the current program's PowerSource, returning the bytes copied, or 0
 * with the caller's buffer untouched.
 */
#include <cstring>

#include <windows.h>

#include "core/context.h"
#include "driver/driver.h"
#include "power/power_source.h"

// Every call reads the source afresh, so fUpdate asks for nothing more.
DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pStatus, DWORD dwLen, BOOL fUpdate) {
    (void)fUpdate;
    plat::Context &c = plat::Context::current();
    plat::PowerSource *source = c.power();
    if (!pStatus || dwLen == 0 || !source) return 0;
    SYSTEM_POWER_STATUS_EX2 fresh{};
    if (!source->read(fresh, c.driver().now())) return 0;
    // A shorter buffer gets only the record's leading bytes: dwLen 8 copies 8 and returns 8.
    const DWORD n = dwLen < sizeof(fresh) ? dwLen : static_cast<DWORD>(sizeof(fresh));
    std::memcpy(pStatus, &fresh, n);
    return n;
}
