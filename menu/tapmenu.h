// The menu a tap on the gauge opens, and its commands.
#ifndef VOLTRIM_TAPMENU_H
#define VOLTRIM_TAPMENU_H

#include <windows.h>

void OnTap(HWND hWnd, LPARAM lParam);

#endif
