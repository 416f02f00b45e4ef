// GetSystemPowerStatusEx2 for a desktop Windows build. The source is chosen
// once, when the process starts, so a bad trace file stops the program
// before its first window, with the same message as on Linux.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "desktop_status.h"
#include "power/trace.h"

namespace {

// A trace counts its seconds from the program's start.
const ULONGLONG started_at = GetTickCount64();

[[noreturn]] void fail_at_start(const std::string &message) {
    const std::string line = "voltrim: " + message + "\n";
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    // A program started from the desktop has nowhere to write to; tell the
    // person in a box instead.
    if (err == nullptr || err == INVALID_HANDLE_VALUE ||
        !WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        MessageBoxA(nullptr, line.c_str(), "Voltrim", MB_ICONERROR | MB_OK);
    ExitProcess(1);
}

std::unique_ptr<plat::PowerTimeline> trace_from_setting() {
    const char *path = std::getenv("VOLTRIM_POWER_TRACE");
    if (!path || !*path) return nullptr;
    std::string error;
    auto timeline = plat::load_trace(path, error);
    if (!timeline) fail_at_start("VOLTRIM_POWER_TRACE: " + error);
    return timeline;
}

const std::unique_ptr<plat::PowerTimeline> trace = trace_from_setting();

}  // namespace

// Every call reads afresh, so fUpdate asks for nothing more.
extern "C" DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pStatus, DWORD dwLen, BOOL fUpdate) {
    (void)fUpdate;
    if (!pStatus || dwLen == 0) return 0;
    SYSTEM_POWER_STATUS_EX2 fresh{};
    const bool read = trace ? trace->read(fresh, static_cast<plat::Millis>(GetTickCount64() - started_at))
                            : plat::win32::read_desktop_status(fresh);
    if (!read) return 0;
    const DWORD n = dwLen < sizeof(fresh) ? dwLen : static_cast<DWORD>(sizeof(fresh));
    std::memcpy(pStatus, &fresh, n);
    return n;
}
