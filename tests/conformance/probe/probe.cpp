// The conformance probe: a window program that calls the window, drawing,
// menu and box functions the way a program would, and writes down what each
// call did. Built once against the real platform's headers and run under
// Wine, and once on our layer; the two logs are compared case by case.
#include <stdarg.h>
#include <stdio.h>

#include "log.h"

// Runs the groups of cases in a fixed order and gives them their common tools: a window class, a
// log, a message pump and a hook. Messages for the probe's windows enter probe_proc, which drops
// the settling timer, logs what is being watched, offers the message to the hook and only then
// handles it. The case name, the watch flags and the hook are single globals, so one case runs at
// a time and has to undo what it set. The class must be registered before make_window can work.
HINSTANCE g_instance;
// Good for one creation: probe_proc clears it when it refuses the next WM_CREATE. g_fail_nccreate
// does the same for WM_NCCREATE.
BOOL g_fail_create;
BOOL g_fail_nccreate;
const WCHAR kProbeClass[] = TEXT("ProbeWindow");

namespace {

// Only the pointer is kept, so the name given to begin_case must last as long as the case does;
// string literals do.
const char *g_case = "start";
BOOL g_watch;
BOOL g_skip_paints;
BOOL g_settled;
Hook g_hook;

struct Name {
    UINT message;
    const char *name;
};

// The messages the cases look at; others (activation, input method,
// icons) are the desktop's own business and not logged.
const Name kWatched[] = {
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_CREATE, "WM_CREATE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_PAINT, "WM_PAINT"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_TIMER, "WM_TIMER"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
    {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_UNINITMENUPOPUP, "WM_UNINITMENUPOPUP"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_USER + 1, "WM_USER+1"},
    {WM_USER + 2, "WM_USER+2"},
    {WM_USER + 3, "WM_USER+3"},
};

// Activation and the focus, logged only where a case asks for them: the
// desktop sends them around every window it shows.
const Name kActivation[] = {
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},       {WM_KILLFOCUS, "WM_KILLFOCUS"},
};
BOOL g_watch_activation;
// Which of the case's windows a message went to.
HWND g_first, g_second;

// Gives null for a message outside the table, which log_message takes as a sign to stay silent.
const char *name_of(UINT message) {
    for (unsigned i = 0; i < sizeof kWatched / sizeof kWatched[0]; ++i)
        if (kWatched[i].message == message) return kWatched[i].name;
    return 0;
}

void log_activation(HWND window, UINT message, WPARAM wParam) {
    if (window != g_first && window != g_second) return;
    const char *who = window == g_first ? "first" : "second";
    for (unsigned i = 0; i < sizeof kActivation / sizeof kActivation[0]; ++i) {
        if (kActivation[i].message != message) continue;
        // For the focus messages wParam is a window handle, which differs from run to run, so it
        // is not printed. For the others its low word holds the activation state.
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) say("%s %s", who, kActivation[i].name);
        else say("%s %s %u", who, kActivation[i].name, (unsigned)LOWORD(wParam));
    }
}

// The placement flags a program sets; the desktop's internal ones are left out.
const UINT kPublicSwp =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_HIDEWINDOW;

BOOL is_paint(UINT message) { return message == WM_PAINT || message == WM_ERASEBKGND || message == WM_NCPAINT; }

// The log comes before the hook, so a watched message is written down even when the hook then
// swallows it.
LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Timer id 99 belongs to settle and is taken out before logging and hooks; a case that used
    // this id would never see its ticks.
    if (message == WM_TIMER && wParam == 99) {
        g_settled = TRUE;
        return 0;
    }
    // While activation is watched the ordinary message log is off, whatever g_watch says.
    if (g_watch_activation) log_activation(window, message, wParam);
    else if (g_watch && !(g_skip_paints && is_paint(message))) log_message(message, wParam, lParam);
    if (g_hook) {
        LRESULT result = 0;
        // TRUE from the hook ends the handling with the result it stored; FALSE lets the message
        // go on below.
        if (g_hook(window, message, wParam, lParam, &result)) return result;
    }
    switch (message) {
    case WM_NCCREATE:
        if (g_fail_nccreate) {
            g_fail_nccreate = FALSE;
            // FALSE here and -1 from WM_CREATE both make CreateWindowExW return null.
            return FALSE;
        }
        break;
    case WM_CREATE:
        if (g_fail_create) {
            g_fail_create = FALSE;
            return -1;
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the window's update region. Without it WM_PAINT would come back
        // again and again, and timers, which rank below paints, would not get their turn.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void begin_case(const char *name) { g_case = name; }

void say(const char *format, ...) {
    printf("%s: ", g_case);
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
}

// Turning the log on or off also forgets an earlier watch_no_paints, so paints are logged again.
void watch(BOOL on) {
    g_watch = on;
    g_skip_paints = FALSE;
}

void watch_no_paints(void) {
    g_watch = TRUE;
    g_skip_paints = TRUE;
}

// Lets pending messages and paints run out by pumping until its own 50 ms timer is delivered. The
// watch is off meanwhile and restored afterwards, but a hook stays active and can still log.
void settle(HWND window) {
    const BOOL was = g_watch;
    g_watch = FALSE;
    g_settled = FALSE;
    SetTimer(window, 99, 50, 0);
    pump_until(&g_settled, 1000);
    KillTimer(window, 99);
    g_watch = was;
}
void set_hook(Hook hook) { g_hook = hook; }

// Passing two null windows turns the activation log off again.
void watch_activation(HWND first, HWND second) {
    g_first = first;
    g_second = second;
    g_watch_activation = first || second;
}

// Prints the parts of a message that can be compared between two runs. Pointers in lParam are
// followed only for the messages that carry a known structure.
void log_message(UINT message, WPARAM wParam, LPARAM lParam) {
    const char *name = name_of(message);
    if (!name) return;
    switch (message) {
    case WM_SIZE:
    case WM_MOVE:
        say("%s %u %d,%d", name, (unsigned)wParam, (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam));
        return;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS *p = (const WINDOWPOS *)lParam;
        // Flags outside kPublicSwp are masked off, since they can differ between the two runs.
        say("%s %d,%d %dx%d flags=%#x", name, p->x, p->y, p->cx, p->cy, p->flags & kPublicSwp);
        return;
    }
    case WM_CREATE: {
        const CREATESTRUCTW *cs = (const CREATESTRUCTW *)lParam;
        say("%s %d,%d %dx%d", name, cs->x, cs->y, cs->cx, cs->cy);
        return;
    }
    case WM_NCCALCSIZE:
        say("%s %u", name, (unsigned)wParam);  // lParam points into the caller's stack
        return;
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    case WM_TIMER:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_COMMAND: say("%s %u %ld", name, (unsigned)wParam, (long)lParam); return;
    case WM_MENUSELECT: say("%s item=%u flags=%#x", name, (unsigned)LOWORD(wParam), (unsigned)HIWORD(wParam)); return;
    case WM_INITMENUPOPUP:
        say("%s index=%u system=%u", name, (unsigned)LOWORD(lParam), (unsigned)HIWORD(lParam));
        return;
    default: say("%s", name);
    }
}

void register_probe_class(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kProbeClass;
    say("RegisterClassW %s", RegisterClassW(&wc) ? "atom" : "0");
    // The second call, with the same name, shows what a duplicate registration returns.
    say("RegisterClassW again %s", RegisterClassW(&wc) ? "atom" : "0");
}

HWND make_window(LPCWSTR title, DWORD style, DWORD ex_style, int x, int y, int cx, int cy) {
    return CreateWindowExW(ex_style, kProbeClass, title, style, x, y, cx, cy, 0, 0, g_instance, 0);
}

// The flag is tested before each message, so one already set takes nothing from the queue. The
// limit counts messages, not time: GetMessageW blocks on an empty queue, so the caller must be
// sure that something will arrive.
void pump_until(const BOOL *done, int limit) {
    MSG msg;
    for (int i = 0; i < limit && !*done; ++i) {
        // Covers both the quit message, 0, and an error, -1.
        if (GetMessageW(&msg, 0, 0, 0) <= 0) {
            say("pump: GetMessageW ended");
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!*done) say("pump: gave up after %d messages", limit);
}

void rect_line(const char *what, const RECT *r) {
    say("%s %ld,%ld,%ld,%ld", what, (long)r->left, (long)r->top, (long)r->right, (long)r->bottom);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    g_instance = instance;
    begin_case("class");
    register_probe_class(instance);
    run_window_cases();
    run_class_cases();
    run_placement_cases();
    run_ending_cases();
    run_paint_cases();
    run_gdi_cases();
    run_popup_cases();
    run_activation_cases();
    run_crt_cases();
    run_queue_cases();  // last: it ends with the quit message
    // The log goes through buffered output, so it is written out before the program ends.
    fflush(stdout);
    return 0;
}
