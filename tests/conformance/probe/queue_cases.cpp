// The queue: what GetMessageW returns in which order, timers and their
// smallest period, and the quit message.
#include <stdio.h>

#include "log.h"

namespace {

// The text sits in one static buffer that the next call overwrites, so it has to be used at once,
// as say does.
const char *what(const MSG &m, HWND w) {
    static char text[64];
    const char *name = "other";
    switch (m.message) {
    case WM_USER + 1: name = "WM_USER+1"; break;
    case WM_USER + 2: name = "WM_USER+2"; break;
    case WM_USER + 3: name = "WM_USER+3"; break;
    case WM_PAINT: name = "WM_PAINT"; break;
    case WM_TIMER: name = "WM_TIMER"; break;
    case WM_QUIT: name = "WM_QUIT"; break;
    }
    // A message posted to no window has a null hwnd and belongs to the thread.
    const char *to = m.hwnd == w ? "window" : m.hwnd ? "another" : "thread";
    // snprintf is spelled the same by both runtimes.
    snprintf(text, sizeof text, "%s to %s wParam %u", name, to, (unsigned)m.wParam);
    return text;
}

}  // namespace

void run_queue_cases(void) {
    HWND w = make_window(TEXT("queue"), WS_POPUP, 0, 0, 100, 20, 20);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    settle(w);

    begin_case("timer_minimum_period");
    // Asks for 1 ms, below the 10 ms the system allows as the shortest period.
    say("SetTimer %u", (unsigned)SetTimer(w, 6, 1, 0));
    DWORD start = GetTickCount();
    MSG msg;
    while (GetMessageW(&msg, 0, 0, 0) > 0 && !(msg.message == WM_TIMER && msg.wParam == 6)) DispatchMessageW(&msg);
    say("first tick after at least 10 ms %d", GetTickCount() - start >= 10);
    say("lParam %ld", (long)msg.lParam);
    say("KillTimer %d", KillTimer(w, 6));
    say("KillTimer again %d", KillTimer(w, 6));
    say("SetTimer on no window %d", SetTimer((HWND)(UINT_PTR)0x1230, 3, 10, 0) != 0);

    begin_case("queue_order");
    // All sources are made ready before the first read. Posted messages come in posting order, the
    // thread's own among them (1, 3, 2), then WM_PAINT, and the timer last.
    PostMessageW(w, WM_USER + 1, 1, 0);
    PostMessageW(0, WM_USER + 3, 3, 0);
    PostMessageW(w, WM_USER + 2, 2, 0);
    InvalidateRect(w, 0, FALSE);
    SetTimer(w, 5, 10, 0);
    for (int i = 0; i < 20; ++i) {
        const BOOL got = GetMessageW(&msg, 0, 0, 0);
        say("GetMessageW %d: %s", got, what(msg, w));
        if (!got) break;
        if (msg.message == WM_TIMER) {
            KillTimer(w, 5);
            // WM_QUIT waits until no posted message is left, so the WM_USER+1 with wParam 4,
            // posted after it, is still returned first.
            PostQuitMessage(7);
            PostMessageW(w, WM_USER + 1, 4, 0);
        }
        // Dispatching WM_PAINT lets probe_proc validate the window; otherwise the paint would
        // repeat and hold back the timer.
        DispatchMessageW(&msg);
    }
    DestroyWindow(w);
}
