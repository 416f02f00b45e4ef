#include <windows.h>

#include "core/context.h"
#include "driver/driver.h"
#include "user/window_table.h"

int WINAPI GetSystemMetrics(int nIndex) {
    // Read afresh every time: the screen may turn or change size.
    const plat::Size s = plat::Context::current().driver().screen_size();
    switch (nIndex) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    default: return 0;
    }
}
