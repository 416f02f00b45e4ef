// Voltrim: a battery gauge in the top-right corner of the screen that
// estimates the charge from the battery voltage, in place of the shell's
// own indicator. Tap it for a menu.

#include <windows.h>

#include "gauge.h"
#include "lifecycle.h"
#include "../charge/tick.h"
#include "../display/paint.h"
#include "../menu/tapmenu.h"

static const WCHAR szClassName[] = TEXT("Voltrim");

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    HWND hWnd;
    WNDCLASS wc;
    MSG msg;

    (void)hPrevInstance;
    (void)lpCmdLine;

    // One gauge at a time: a running one is left alone.
    if (FindWindowW(szClassName, TEXT("")))
        return 0;

    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = NULL;
    wc.hCursor = NULL;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = szClassName;
    if ((WORD)RegisterClassW(&wc) == 0)
        return 1;

    hWnd = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, szClassName, TEXT(""), WS_POPUP,
                           GetSystemMetrics(SM_CXSCREEN) - GAUGE_MARGIN_RIGHT, GAUGE_TOP, GAUGE_WIDTH, GAUGE_HEIGHT,
                           NULL, NULL, hInstance, NULL);
    if (!hWnd)
        return 1;

    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    msg.wParam = 0;
    while ((short)GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate(hWnd, (CREATESTRUCT *)lParam);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_PAINT:
        OnPaint(hWnd);
        return 0;
    case WM_TIMER:
        OnTimer(hWnd);
        return 0;
    case WM_LBUTTONUP:
        OnTap(hWnd, lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
