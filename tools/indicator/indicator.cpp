// voltrim-indicator: a stand-in for the handheld shell's own battery
// indicator, for desktops that have none. It sits in the top-right corner as
// a window of class "EdStatusPower" and shows the battery's own charge, so
// the gauge has something to hide while it runs and to bring back after.

#include <windows.h>

static const WCHAR szClassName[] = TEXT("EdStatusPower");

#define IND_WIDTH 46
#define IND_HEIGHT 24
#define IND_MARGIN 4
#define IDT_REFRESH 1
#define REFRESH_MS 5000

static int lifePercent = 255;  // 255: not known

static void ReadBattery(void) {
    SYSTEM_POWER_STATUS_EX2 status;
    if (GetSystemPowerStatusEx2(&status, sizeof(status), TRUE)) lifePercent = status.BatteryLifePercent;
}

static void Paint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd, &ps);
    RECT body = {6, 4, 36, 16};
    RECT tip = {36, 7, 39, 13};
    FillRect(dc, &body, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FillRect(dc, &tip, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT inside = {8, 6, 34, 14};
    FillRect(dc, &inside, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (lifePercent <= 100) {
        HBRUSH level = CreateSolidBrush(RGB(32, 128, 32));
        RECT bar = {8, 6, 8 + (26 * lifePercent) / 100, 14};
        FillRect(dc, &bar, level);
        DeleteObject(level);
    }
    EndPaint(hWnd, &ps);
}

static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        ReadBattery();
        SetTimer(hWnd, IDT_REFRESH, REFRESH_MS, NULL);
        return 0;
    case WM_TIMER:
        ReadBattery();
        InvalidateRect(hWnd, NULL, TRUE);
        return 0;
    case WM_PAINT: Paint(hWnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    WNDCLASS wc = {};
    HWND hWnd;
    MSG msg;

    (void)hPrevInstance;
    (void)lpCmdLine;
    if (FindWindowW(szClassName, NULL)) return 0;

    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = szClassName;
    if (!RegisterClassW(&wc)) return 1;

    hWnd = CreateWindowExW(WS_EX_TOPMOST, szClassName, TEXT(""), WS_POPUP,
                           GetSystemMetrics(SM_CXSCREEN) - IND_WIDTH - IND_MARGIN, IND_MARGIN, IND_WIDTH, IND_HEIGHT,
                           NULL, NULL, hInstance, NULL);
    if (!hWnd) return 1;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    msg.wParam = 0;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
