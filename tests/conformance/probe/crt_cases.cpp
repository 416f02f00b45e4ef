// Wide formatting as the program uses it.
#include "log.h"

namespace {

// Logs the returned count beside the text, so that both are compared. A newline turns into '/' to
// keep the result on one line of the log, and the copy stops at 127 characters to leave room for
// the terminator.
void show(const char *label, int count, const WCHAR *text) {
    char narrow[128];
    int i = 0;
    for (; text[i] && i < 127; ++i) narrow[i] = text[i] == '\n' ? '/' : (char)text[i];
    narrow[i] = 0;
    say("%s %d \"%s\"", label, count, narrow);
}

}  // namespace

void run_crt_cases(void) {
    begin_case("swprintf");
    WCHAR buffer[128];
    int n = swprintf(buffer, 128, TEXT("BatteryVoltage: %d mV\nBatteryTemperature: %d %lsC"), 3987, 31, TEXT(""));
    show("status", n, buffer);
    n = swprintf(buffer, 128, TEXT("[%5d|%-5d|%05d|%x|%X|%u|%c|%%]"), -42, 42, 42, 255, 255, 4000000000u, 'Z');
    show("numbers", n, buffer);
    n = swprintf(buffer, 128, TEXT("[%ls|%.2ls|%6ls]"), TEXT("wide"), TEXT("wide"), TEXT("ab"));
    show("strings", n, buffer);
    // Written as a subtraction because 2147483648 does not fit in an int.
    n = swprintf(buffer, 128, TEXT("%d"), -2147483647 - 1);
    show("smallest", n, buffer);
    n = swprintf(buffer, 128, TEXT("[%+d|%+d|% d|%+5d|%-+4d|%+05d|%+.0d|%#x|%#X|%#x]"), 5, -5, 5, 5, 5, 5, 0, 255, 255,
                 0);
    show("flags", n, buffer);

    begin_case("swprintf_truncation");
    // Marks the buffer, so that a place swprintf leaves alone shows as '~' and not as a remnant of
    // the flags.
    for (int i = 0; i < 8; ++i) buffer[i] = '~';
    n = swprintf(buffer, 5, TEXT("%d"), 1234567);
    say("count 5, 1234567: %d, first five %c%c%c%c%s", n, (char)buffer[0], (char)buffer[1], (char)buffer[2],
        (char)buffer[3], buffer[4] == 0 ? " and the terminator" : "");
    // Four characters and the terminator fill the count of 5 exactly.
    n = swprintf(buffer, 5, TEXT("abcd"));
    show("count 5, exactly four", n, buffer);
}
