// Activation and the focus: what two windows hear as one is shown, the
// other shown over it, destroyed and hidden, and what DefWindowProcW answers
// about activation. A window with WS_EX_NOACTIVATE is a choice of ours.
#include "log.h"

namespace {

void show(const char *what, HWND w, int how) {
    say("%s", what);
    ShowWindow(w, how);
}

}  // namespace

void run_activation_cases(void) {
    begin_case("activation_order");
    HWND first = make_window(TEXT("first"), WS_POPUP, 0, 10, 150, 40, 30);
    HWND second = make_window(TEXT("second"), WS_POPUP, 0, 60, 150, 40, 30);
    watch_activation(first, second);
    show("show the first", first, SW_SHOW);
    show("show the second", second, SW_SHOW);
    say("destroy the second");
    DestroyWindow(second);
    show("hide the first", first, SW_HIDE);
    watch_activation(0, 0);
    settle(first);

    begin_case("activation_not_asked");
    second = make_window(TEXT("second"), WS_POPUP, 0, 60, 150, 40, 30);
    watch_activation(first, second);
    show("show the first without activating it", first, SW_SHOWNOACTIVATE);
    say("place the second shown, without activating it");
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    watch_activation(0, 0);
    DestroyWindow(second);
    settle(first);

    begin_case("activation_default_answers");
    say("WM_MOUSEACTIVATE %ld",
        (long)DefWindowProcW(first, WM_MOUSEACTIVATE, (WPARAM)first, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    say("WM_NCACTIVATE %ld", (long)DefWindowProcW(first, WM_NCACTIVATE, FALSE, 0));
    DestroyWindow(first);

    // The handheld never activates a window with this style; the desktop
    // does when it is shown.
    begin_case("activation_noactivate");
    first = make_window(TEXT("first"), WS_POPUP, WS_EX_NOACTIVATE, 10, 150, 40, 30);
    watch_activation(first, 0);
    show("show it", first, SW_SHOW);
    watch_activation(0, 0);
    DestroyWindow(first);
}
