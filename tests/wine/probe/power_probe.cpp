// Prints, as key=value lines, what one power or formatting call gave:
//
//   voltrim_power_probe record LEN    GetSystemPowerStatusEx2 with LEN bytes
//                                     over a record of 0xA5 bytes
//   voltrim_power_probe desktop       GetSystemPowerStatus, for comparison
//   voltrim_power_probe format        the Status text for 3987 mV and 31 degrees
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "status_text.h"

namespace {

constexpr unsigned char kSentinel = 0xA5;

int print_record(DWORD len) {
    unsigned char raw[sizeof(SYSTEM_POWER_STATUS_EX2)];
    std::memset(raw, kSentinel, sizeof raw);
    SYSTEM_POWER_STATUS_EX2 r;
    std::memcpy(&r, raw, sizeof r);
    const DWORD result = GetSystemPowerStatusEx2(&r, len, TRUE);
    std::memcpy(raw, &r, sizeof raw);

    std::printf("result=%lu\n", static_cast<unsigned long>(result));
    std::printf("ac=%u\nflag=%u\npercent=%u\n", r.ACLineStatus, r.BatteryFlag, r.BatteryLifePercent);
    std::printf("lifetime=%lu\nfulllifetime=%lu\n", static_cast<unsigned long>(r.BatteryLifeTime),
                static_cast<unsigned long>(r.BatteryFullLifeTime));
    std::printf("voltage=%lu\ncurrent=%ld\n", static_cast<unsigned long>(r.BatteryVoltage),
                static_cast<long>(static_cast<LONG>(r.BatteryCurrent)));
    std::printf("temperature=%ld\n", static_cast<long>(static_cast<LONG>(r.BatteryTemperature)));
    std::printf("backupflag=%u\nchemistry=%u\n", r.BackupBatteryFlag, r.BatteryChemistry);
    std::string bytes;
    char hex[3];
    for (unsigned char b : raw) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        bytes += hex;
    }
    std::printf("bytes=%s\n", bytes.c_str());
    return 0;
}

int print_desktop() {
    SYSTEM_POWER_STATUS s;
    if (!GetSystemPowerStatus(&s)) {
        std::printf("result=0\n");
        return 0;
    }
    std::printf("result=1\nac=%u\nflag=%u\npercent=%u\n", s.ACLineStatus, s.BatteryFlag, s.BatteryLifePercent);
    std::printf("lifetime=%lu\nfulllifetime=%lu\n", static_cast<unsigned long>(s.BatteryLifeTime),
                static_cast<unsigned long>(s.BatteryFullLifeTime));
    return 0;
}

// The text with its line break written as \n, so it stays on one line. The
// unit mark is empty, as the program's is.
int print_format() {
    static const WCHAR empty_mark[1] = {0};
    WCHAR text[128];
    std::memset(text, 0, sizeof text);
    const int count = FormatStatusText(text, 3987, 31, empty_mark);
    std::string out;
    for (WCHAR c : text) {
        if (!c) break;
        if (c == L'\n') out += "\\n";
        else out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    std::printf("count=%d\ntext=%s\n", count, out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 3) return print_record(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (mode == "desktop" && argc == 2) return print_desktop();
    if (mode == "format" && argc == 2) return print_format();
    std::fprintf(stderr, "usage: voltrim_power_probe record LEN | desktop | format\n");
    return 2;
}
