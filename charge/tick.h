// The once-a-second sampling tick.
#ifndef VOLTRIM_TICK_H
#define VOLTRIM_TICK_H

#include <windows.h>

void OnTimer(HWND hWnd);

#endif
