// Sees nothing but <windows.h>, like the program: whichever swprintf the
// program gets, this gets too (a C++ library header here could switch the C
// runtime's formatting to the ISO meaning of %s).
#include "status_text.h"

int FormatStatusText(WCHAR *out, int voltage, int degrees, const WCHAR *mark) {
    return swprintf(out, 128, TEXT("BatteryVoltage: %d mV\nBatteryTemperature: %d %sC"), voltage, degrees, mark);
}
