// A tap opens the menu at the tap point, right-aligned so it stays on the
// screen from the top-right corner. The boxes have no owner and stay on top;
// the gauge keeps ticking behind them.

#include "tapmenu.h"

#include "about.h"
#include "../app/gauge.h"
#include "../res/resource.h"

#define INFO_BOX_FLAGS (MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST)

static void ShowStatus(void)
{
    // The sensor reports tenths of a degree and may go below zero.
    int degrees = (int)pSystemPowerStatusEx2.BatteryTemperature / 10;

    swprintf(tTemp, sizeof(tTemp) / sizeof(tTemp[0]), TEXT("BatteryVoltage: %d mV\nBatteryTemperature: %d %sC"),
             (int)pSystemPowerStatusEx2.BatteryVoltage, degrees, tMaru);
    MessageBoxW(NULL, tTemp, TEXT("Bttery Status"), INFO_BOX_FLAGS);
}

void OnTap(HWND hWnd, LPARAM lParam)
{
    Point.x = (short)LOWORD(lParam);
    Point.y = (short)HIWORD(lParam);
    ClientToScreen(hWnd, &Point);

    i = (short)TrackPopupMenuEx(hMenu, TPM_RETURNCMD | TPM_RIGHTALIGN, Point.x, Point.y, hWnd, NULL);
    switch (i) {
    case IDM_ABOUT:
        MessageBoxW(NULL, ABOUT_TEXT, TEXT("About"), INFO_BOX_FLAGS);
        break;
    case IDM_EXIT:
        PostMessageW(hWnd, WM_DESTROY, 0, 0);
        break;
    case IDM_STATUS:
        ShowStatus();
        break;
    }
}
