// How windows end: an owner destroyed with windows it owns, and what
// DefWindowProcW answers when the session ends.
#include "log.h"

namespace {

HWND g_owner, g_first_owned, g_second_owned;

const char *who(HWND window) {
    if (window == g_owner) return "owner";
    if (window == g_first_owned) return "first owned";
    if (window == g_second_owned) return "second owned";
    return 0;
}

// Notes the three messages for the windows who() can name and returns FALSE whatever comes. The
// lines are logged as the messages arrive, so their order shows whether the owner or its windows
// hear of the end first.
BOOL ending_hook(HWND window, UINT message, WPARAM, LPARAM, LRESULT *) {
    const char *name = who(window);
    if (!name) return FALSE;
    if (message == WM_DESTROY) say("%s WM_DESTROY", name);
    if (message == WM_NCDESTROY) say("%s WM_NCDESTROY", name);
    if (message == WM_CANCELMODE) say("%s WM_CANCELMODE", name);
    return FALSE;
}

// The owner goes in as the parent argument; with WS_POPUP and no WS_CHILD that makes the new
// window an owned one, which the system destroys along with its owner.
HWND owned_by(HWND owner, LPCWSTR title) {
    return CreateWindowExW(0, kProbeClass, title, WS_POPUP, 0, 0, 10, 10, owner, 0, g_instance, 0);
}

// An owner with two owned windows, all shown with `show` (not shown at all
// for 0), destroyed: what each is sent and, with `say_left`, which are left.
void destroy_owner_of_two(const char *name, int show, bool say_left) {
    begin_case(name);
    g_owner = make_window(TEXT("owner"), WS_POPUP, 0, 0, 0, 10, 10);
    g_first_owned = owned_by(g_owner, TEXT("first owned"));
    g_second_owned = owned_by(g_owner, TEXT("second owned"));
    if (show) {
        ShowWindow(g_owner, show);
        ShowWindow(g_first_owned, show);
        ShowWindow(g_second_owned, show);
        settle(g_owner);
    }
    // Set only now, so that nothing sent while the windows were created, shown and settled gets
    // into the case. DestroyWindow sends its messages before it returns, so the hook can go right
    // after it.
    set_hook(ending_hook);
    say("DestroyWindow %d", DestroyWindow(g_owner));
    set_hook(0);
    if (say_left)
        say("left: owner %d, first %d, second %d", IsWindow(g_owner), IsWindow(g_first_owned),
            IsWindow(g_second_owned));
    // Cleared only after IsWindow has been asked about the handles; from here who() matches no
    // real window until the next case sets them.
    g_owner = g_first_owned = g_second_owned = 0;
}

}  // namespace

void run_ending_cases(void) {
    destroy_owner_of_two("owner_destroyed_with_owned_windows", 0, true);
    destroy_owner_of_two("owner_destroyed_with_owned_windows_shown", SW_SHOWNOACTIVATE, true);
    destroy_owner_of_two("owner_destroyed_with_owned_windows_active", SW_SHOW, false);

    begin_case("disabled_twice");
    g_owner = make_window(TEXT("disabled"), WS_POPUP, 0, 0, 0, 10, 10);
    ShowWindow(g_owner, SW_SHOW);
    settle(g_owner);
    set_hook(ending_hook);
    // EnableWindow answers whether the window was disabled before the call: zero here, nonzero for
    // the two calls after it. The hook shows which of the calls bring a WM_CANCELMODE.
    say("EnableWindow(FALSE) %d", EnableWindow(g_owner, FALSE));
    say("EnableWindow(FALSE) again %d", EnableWindow(g_owner, FALSE));
    say("EnableWindow(TRUE) %d", EnableWindow(g_owner, TRUE));
    say("DestroyWindow %d", DestroyWindow(g_owner));
    set_hook(0);
    g_owner = 0;

    begin_case("end_of_session");
    HWND w = make_window(TEXT("ending"), WS_POPUP, 0, 0, 0, 10, 10);
    // The messages go straight to DefWindowProcW, so no session really ends; IsWindow then tells
    // whether the default handling of WM_ENDSESSION destroyed the window.
    say("WM_QUERYENDSESSION %ld", (long)DefWindowProcW(w, WM_QUERYENDSESSION, 0, 0));
    say("WM_ENDSESSION %ld", (long)DefWindowProcW(w, WM_ENDSESSION, TRUE, 0));
    say("still a window %d", IsWindow(w));
    DestroyWindow(w);
}
