// SetWindowPos in detail: what WM_WINDOWPOSCHANGED says of a move, a resize
// and a change of place in the z-order, an insert-after window that is gone,
// a negative size, and SWP_NOREDRAW.
#include "log.h"

namespace {

// Moves, resizes and restacks one popup window with SetWindowPos and logs what the window is told
// each time. run_placement_cases makes the window and a neighbour, then hands one case after
// another to placed, which hooks the window's messages, makes the call and prints the resulting
// rectangle. A case starts from the place and size the one before it left, so reordering them
// changes the log.
HWND g_placed;

const char *after_name(HWND after) {
    if (after == HWND_TOP) return "HWND_TOP";
    if (after == HWND_TOPMOST) return "HWND_TOPMOST";
    if (after == HWND_NOTOPMOST) return "HWND_NOTOPMOST";
    if (after == HWND_BOTTOM) return "HWND_BOTTOM";
    return "a window";
}

// The desktop's own flags above SWP_NOOWNERZORDER's are left out: they say
// how it got there, not what changed.
const UINT kChangedFlags = 0x1FFF;

// Returning FALSE leaves the message to probe_proc's usual handling, so the hook only watches.
BOOL placement_hook(HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT *) {
    if (window != g_placed) return FALSE;
    switch (message) {
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS *p = (const WINDOWPOS *)lParam;
        say("WM_WINDOWPOSCHANGED %d,%d %dx%d flags=%#x after=%s", p->x, p->y, p->cx, p->cy, p->flags & kChangedFlags,
            after_name(p->hwndInsertAfter));
        break;
    }
    case WM_NCPAINT: say("WM_NCPAINT"); break;
    case WM_ERASEBKGND: say("WM_ERASEBKGND"); break;
    case WM_PAINT: say("WM_PAINT"); break;
    // The cast through short keeps the sign: a word of 0xFFFF prints as -1, not 65535.
    case WM_SIZE: say("WM_SIZE %dx%d", (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)); break;
    }
    return FALSE;
}

void placed(const char *name, HWND after, int x, int y, int cx, int cy, UINT flags) {
    begin_case(name);
    set_hook(placement_hook);
    const BOOL r = SetWindowPos(g_placed, after, x, y, cx, cy, flags | SWP_NOACTIVATE);
    say("SetWindowPos %d", r);
    // Lines above this mark were logged during the call itself, lines below it while settle pumps
    // the queue.
    say("then:");
    // The hook has to stay set until this returns, or paints that wait in the queue would go
    // unlogged.
    settle(g_placed);
    set_hook(0);
    RECT rc;
    GetWindowRect(g_placed, &rc);
    rect_line("window", &rc);
}

}  // namespace

void run_placement_cases(void) {
    g_placed = make_window(TEXT("placed"), WS_POPUP, 0, 10, 10, 40, 30);
    HWND other = make_window(TEXT("other"), WS_POPUP, 0, 100, 100, 20, 20);
    ShowWindow(other, SW_SHOWNOACTIVATE);
    ShowWindow(g_placed, SW_SHOWNOACTIVATE);
    UpdateWindow(g_placed);
    settle(g_placed);

    placed("placement_move", 0, 20, 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    placed("placement_resize", 0, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
    placed("placement_topmost", HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    placed("placement_no_topmost", HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    placed("placement_bottom", HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    placed("placement_after_a_window", other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    placed("placement_move_and_raise", HWND_TOP, 25, 20, 0, 0, SWP_NOSIZE);
    placed("placement_negative_size", 0, 0, 0, -5, -7, SWP_NOMOVE | SWP_NOZORDER);
    placed("placement_back", 0, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    placed("placement_no_redraw_resize", 0, 0, 0, 60, 45, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    placed("placement_no_redraw_move", 0, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);

    DestroyWindow(other);
    // SWP_NOZORDER is left out so that the dead handle counts; the rectangle printed afterwards
    // shows whether the move to 35,35 happened.
    placed("placement_after_a_destroyed_window", other, 35, 35, 0, 0, SWP_NOSIZE);
    DestroyWindow(g_placed);
}
