// Painting the gauge from the gauge state.
#ifndef VOLTRIM_PAINT_H
#define VOLTRIM_PAINT_H

#include <windows.h>

void OnPaint(HWND hWnd);

#endif
