// The Status box's text, formatted exactly as the program formats it.
#ifndef VOLTRIM_PROBE_STATUS_TEXT_H
#define VOLTRIM_PROBE_STATUS_TEXT_H

#include <windows.h>

// swprintf's result; the text lands in `out` (128 code units).
int FormatStatusText(WCHAR *out, int voltage, int degrees, const WCHAR *mark);

#endif
