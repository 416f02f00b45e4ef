// The queue: what GetMessageW returns in which order, timers and their
// smallest period, and the quit message.
#include <stdio.h>

#include "log.h"

namespace {

// Posts messages, sets timers and logs in which order GetMessageW hands them out, and what its
// filters let through. what turns a message into text that can be compared, naming its target as
// the window, another window or the thread. run_queue_cases makes one window for the whole group,
// and the cases share its queue, so a message left behind by one would show up in the next. The
// order case comes last and ends with a quit.
const char *what(const MSG &m, HWND w) {
    // The text is overwritten by the next call, so a line of the log can use what only once.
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
    const char *to = m.hwnd == w ? "window" : m.hwnd ? "another" : "thread";
    // snprintf is spelled the same by both runtimes.
    snprintf(text, sizeof text, "%s to %s wParam %u", name, to, (unsigned)m.wParam);
    return text;
}

// What timer_proc is expected to be called with; set these before pumping.
HWND g_proc_window;
UINT_PTR g_proc_id;
BOOL g_proc_called;

// The timer keeps ticking, so only the first call since until_proc cleared the flag is logged.
void CALLBACK timer_proc(HWND window, UINT message, UINT_PTR id, DWORD) {
    if (g_proc_called) return;
    g_proc_called = TRUE;
    say("timer procedure: window %s, message %s, id %s", window == g_proc_window ? "as set" : "other",
        message == WM_TIMER ? "WM_TIMER" : "other", id == g_proc_id ? "as set" : "other");
}

// Takes messages, each dispatched, until the timer procedure has run.
void until_proc(void) {
    MSG msg;
    g_proc_called = FALSE;
    for (int i = 0; i < 50 && !g_proc_called; ++i) {
        if (GetMessageW(&msg, 0, 0, 0) <= 0) break;
        // It is the dispatch that calls the timer procedure; taking the message alone would not
        // run it.
        DispatchMessageW(&msg);
    }
    say("called %d", g_proc_called);
}

// The filters of GetMessageW apply to timers as to posted messages.
void filter_cases(HWND w) {
    begin_case("queue_timer_filters");
    HWND other = make_window(TEXT("other"), WS_POPUP, 0, 0, 150, 20, 20);
    SetTimer(w, 7, 10, 0);
    SetTimer(other, 8, 20, 0);
    MSG msg;
    // Timer 7 on w is due first, at 10 ms against 20, yet the filter asks for messages of other
    // alone.
    BOOL got = GetMessageW(&msg, other, 0, 0);
    say("GetMessageW(other) %d: %s", got, what(msg, w));
    PostMessageW(w, WM_USER + 1, 0, 0);
    // WM_TIMER lies below WM_USER, so the range shuts out timer 7 even though it belongs to the
    // same window.
    got = GetMessageW(&msg, w, WM_USER, WM_USER + 5);
    say("GetMessageW(window, WM_USER range) %d: %s", got, what(msg, w));
    KillTimer(w, 7);
    KillTimer(other, 8);
    DestroyWindow(other);
    say("GetMessageW(destroyed window) %d", GetMessageW(&msg, other, 0, 0));
    say("GetMessageW(no window) %d", GetMessageW(&msg, (HWND)(UINT_PTR)0x1230, 0, 0));

    begin_case("queue_destroyed_window");
    other = make_window(TEXT("other"), WS_POPUP, 0, 0, 150, 20, 20);
    PostMessageW(other, WM_USER + 2, 0, 0);
    DestroyWindow(other);
    // Posted after the destruction, so the read below has something to return if the dead window's
    // message is gone.
    PostMessageW(w, WM_USER + 1, 0, 0);
    got = GetMessageW(&msg, 0, 0, 0);
    say("GetMessageW %d: %s", got, what(msg, w));
}

// TranslateMessage queues the character of a key going down.
void translate_case(HWND w) {
    MSG msg;
    BOOL got;
    begin_case("queue_translate");
    MSG key = {w, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
    say("TranslateMessage(key down 'A') %d", TranslateMessage(&key));
    // A marker behind whatever TranslateMessage queued: the loop stops at it, and does not block
    // if no character came.
    PostMessageW(w, WM_USER + 3, 0, 0);
    for (int i = 0; i < 3; ++i) {
        got = GetMessageW(&msg, w, 0, 0);
        if (msg.message == WM_CHAR) say("GetMessageW %d: WM_CHAR %u", got, (unsigned)msg.wParam);
        else say("GetMessageW %d: %s", got, what(msg, w));
        if (msg.message == WM_USER + 3) break;
    }
    key.message = WM_KEYUP;
    say("TranslateMessage(key up) %d", TranslateMessage(&key));
    key.message = WM_USER;
    say("TranslateMessage(other) %d", TranslateMessage(&key));
}

// Timers with a procedure, and timers of the thread, without a window.
void timer_procedure_cases(HWND w) {
    MSG msg;
    begin_case("timer_procedure");
    g_proc_window = w;
    g_proc_id = 4;
    say("SetTimer %u", (unsigned)SetTimer(w, 4, 10, timer_proc));
    until_proc();
    KillTimer(w, 4);

    begin_case("timer_thread");
    // Without a window the system picks the id itself, so it has to be kept for the comparison and
    // for KillTimer.
    const UINT_PTR id = SetTimer(0, 0, 10, 0);
    say("SetTimer(no window) gives an id %d", id != 0);
    for (int i = 0; i < 50; ++i) {
        GetMessageW(&msg, 0, 0, 0);
        // Leaves the loop with the tick still in msg, whose wParam is checked below.
        if (msg.message == WM_TIMER && !msg.hwnd) break;
        DispatchMessageW(&msg);
    }
    say("WM_TIMER without a window, its id %d", msg.wParam == id);
    say("KillTimer %d", KillTimer(0, id));
    g_proc_window = 0;
    // The id can be stored after the timer has started, because the procedure runs only when
    // until_proc dispatches a tick.
    g_proc_id = SetTimer(0, 0, 10, timer_proc);
    until_proc();
    say("KillTimer %d", KillTimer(0, g_proc_id));
}

// A WM_QUIT posted like any message ends the loop as PostQuitMessage does.
void posted_quit_case(HWND w) {
    MSG msg;
    BOOL got;
    begin_case("queue_posted_quit");
    say("PostMessageW(no window, WM_QUIT) %d", PostMessageW(0, WM_QUIT, 9, 0));
    // Takes the quit out of the queue, so that the order case does not begin with it.
    got = GetMessageW(&msg, 0, 0, 0);
    say("GetMessageW %d: %s", got, what(msg, w));
}

}  // namespace

void run_queue_cases(void) {
    HWND w = make_window(TEXT("queue"), WS_POPUP, 0, 0, 100, 20, 20);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    settle(w);

    begin_case("timer_minimum_period");
    say("SetTimer %u", (unsigned)SetTimer(w, 6, 1, 0));
    DWORD start = GetTickCount();
    MSG msg;
    while (GetMessageW(&msg, 0, 0, 0) > 0 && !(msg.message == WM_TIMER && msg.wParam == 6)) DispatchMessageW(&msg);
    // The subtraction is unsigned and stays right when the tick count wraps around.
    say("first tick after at least 10 ms %d", GetTickCount() - start >= 10);
    say("lParam %ld", (long)msg.lParam);
    say("KillTimer %d", KillTimer(w, 6));
    say("KillTimer again %d", KillTimer(w, 6));
    say("SetTimer on no window %d", SetTimer((HWND)(UINT_PTR)0x1230, 3, 10, 0) != 0);

    filter_cases(w);
    translate_case(w);
    timer_procedure_cases(w);
    posted_quit_case(w);

    begin_case("queue_order");
    // The wParams are numbered so the log tells the messages apart: WM_USER+1 comes with 1 here
    // and with 4 after the timer.
    PostMessageW(w, WM_USER + 1, 1, 0);
    PostMessageW(0, WM_USER + 3, 3, 0);
    PostMessageW(w, WM_USER + 2, 2, 0);
    // Paints and timer ticks are made up only when no posted message waits, so they are asked for
    // here but expected after the three posts.
    InvalidateRect(w, 0, FALSE);
    SetTimer(w, 5, 10, 0);
    for (int i = 0; i < 20; ++i) {
        const BOOL got = GetMessageW(&msg, 0, 0, 0);
        say("GetMessageW %d: %s", got, what(msg, w));
        if (!got) break;
        if (msg.message == WM_TIMER) {
            // One tick is enough; killing the timer keeps further ticks out of the log.
            KillTimer(w, 5);
            // The quit is asked for before the last post, so the log shows whether a posted
            // message still gets ahead of it.
            PostQuitMessage(7);
            PostMessageW(w, WM_USER + 1, 4, 0);
        }
        DispatchMessageW(&msg);
    }
    DestroyWindow(w);
}
