// Set-up and teardown of the gauge window: the images, the tap menu and the
// shell's indicator, released in the order they were made.

#include "lifecycle.h"

#include "gauge.h"
#include "../res/resource.h"

static const WCHAR szIndicatorClass[] = TEXT("EdStatusPower");

void OnCreate(HWND hWnd, const CREATESTRUCT *pcs)
{
    hdc = GetDC(hWnd);

    hHaikei = CreateCompatibleDC(hdc);
    SelectObject(hHaikei, LoadBitmapW(pcs->hInstance, TEXT("BAT")));
    hNum = CreateCompatibleDC(hdc);
    SelectObject(hNum, LoadBitmapW(pcs->hInstance, TEXT("NUM")));

    hMenu = CreatePopupMenu();
    AppendMenuW(hMenu, MF_STRING, IDM_ABOUT, TEXT("About"));
    AppendMenuW(hMenu, MF_STRING, IDM_STATUS, TEXT("Status..."));
    AppendMenuW(hMenu, MF_SEPARATOR, 0, NULL);
    AppendMenuW(hMenu, MF_STRING, IDM_EXIT, TEXT("Exit"));

    // The gauge takes the place of the shell's own battery indicator.
    SetWindowPos(FindWindowW(szIndicatorClass, NULL), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);

    SetTimer(hWnd, IDT_TICK, TICK_PERIOD_MS, NULL);
}

void OnDestroy(void)
{
    DeleteDC(hHaikei);
    DeleteDC(hNum);
    DestroyMenu(hMenu);

    SetWindowPos(FindWindowW(szIndicatorClass, NULL), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);

    PostQuitMessage(0);
}
