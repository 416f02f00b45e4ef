// Popup menus and message boxes: what the owner is told while a menu is
// tracked, the choice that comes back, and a box disabling its owner.
#include "log.h"

namespace {

HWND g_owner;
// track sets it back to 0 for each menu, so the keys are posted once per menu.
int g_idle;      // WM_ENTERIDLE calls seen in the current menu
UINT g_keys[4];  // keys the menu gets at its first idle moment
BOOL g_command;  // WM_COMMAND reached the owner
int g_ticks;
BOOL g_escape_first;  // the box gets an Escape before its OK

// Stops at the first 0, so unused slots must be 0. The keys are posted, not sent, so the menu's
// own loop picks them up in order.
void post_keys(HWND menu_window) {
    for (unsigned i = 0; i < 4 && g_keys[i]; ++i) PostMessageW(menu_window, WM_KEYDOWN, g_keys[i], 0);
}

// Only observes: returning FALSE lets each message go on to probe_proc's default handling.
BOOL menu_hook(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *) {
    if (message == WM_ENTERIDLE) {
        // Sent whenever the menu's queue runs dry: only the first says something.
        if (g_idle++ == 0) {
            say("WM_ENTERIDLE %u from the menu %d", (unsigned)wParam, lParam != 0);
            post_keys((HWND)lParam);
        }
    }
    if (message == WM_COMMAND) g_command = TRUE;
    return FALSE;
}

HMENU make_menu(void) {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 11, TEXT("One"));
    AppendMenuW(m, MF_STRING, 12, TEXT("Two"));
    AppendMenuW(m, MF_SEPARATOR, 0, 0);
    AppendMenuW(m, MF_STRING, 13, TEXT("Three"));
    return m;
}

// The hook and the keys must be in place before TrackPopupMenuEx, which runs its own message loop
// and returns only when the menu is gone. From then on menu_hook drives the menu.
void track(const char *name, HMENU m, UINT flags, UINT k1, UINT k2, UINT k3) {
    begin_case(name);
    g_idle = 0;
    g_keys[0] = k1;
    g_keys[1] = k2;
    g_keys[2] = k3;
    g_keys[3] = 0;
    g_command = FALSE;
    set_hook(menu_hook);
    watch_no_paints();
    const BOOL r = TrackPopupMenuEx(m, flags, 150, 100, g_owner, 0);
    watch(FALSE);
    say("TrackPopupMenuEx %d", r);
    // Without TPM_RETURNCMD the choice comes as a posted WM_COMMAND, still in the queue when the
    // call returns, so it has to be pumped out here.
    if (!(flags & TPM_RETURNCMD) && r) {
        watch_no_paints();
        pump_until(&g_command, 50);
        watch(FALSE);
    }
    set_hook(0);
}

// Runs from inside MessageBoxW, whose loop dispatches the owner's timer 9. Each tick finds the box
// by its title, which must match the one box passes, and tries to close it.
BOOL box_hook(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT *result) {
    if (message != WM_TIMER || wParam != 9) return FALSE;
    ++g_ticks;
    HWND box = FindWindowW(TEXT("#32770"), TEXT("Probe Box"));
    say("tick %d: box open %d, owner enabled %d", g_ticks, box != 0, IsWindowEnabled(g_owner));
    // With g_escape_first, tick 1 posts Escape and leaves OK to tick 2, so the tick count tells
    // whether Escape alone closed the box.
    if (g_ticks == 1 && g_escape_first) PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    else if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    else KillTimer(window, 9);
    *result = 0;
    return TRUE;
}

// The timer always belongs to g_owner, even when owner is 0, so an unowned box is driven the same
// way and g_owner's enabled state can still be logged.
void box(const char *name, HWND owner, BOOL escape_first) {
    begin_case(name);
    g_ticks = 0;
    g_escape_first = escape_first;
    set_hook(box_hook);
    // Has to be set before MessageBoxW, which blocks until something closes the box.
    SetTimer(g_owner, 9, 20, 0);
    say("owner enabled before %d", IsWindowEnabled(g_owner));
    watch_no_paints();
    const int r = MessageBoxW(owner, TEXT("Probe text"), TEXT("Probe Box"), MB_OK | MB_TOPMOST);
    watch(FALSE);
    KillTimer(g_owner, 9);
    say("MessageBoxW %d after %d ticks", r, g_ticks);
    say("owner enabled after %d", IsWindowEnabled(g_owner));
    set_hook(0);
}

}  // namespace

void run_popup_cases(void) {
    g_owner = make_window(TEXT("owner"), WS_POPUP, 0, 200, 50, 40, 30);
    ShowWindow(g_owner, SW_SHOWNOACTIVATE);
    UpdateWindow(g_owner);
    settle(g_owner);
    HMENU m = make_menu();

    // The first Down selects One and the second Two, so Return should give back 12.
    track("menu_choose", m, TPM_RETURNCMD | TPM_RIGHTALIGN, VK_DOWN, VK_DOWN, VK_RETURN);
    track("menu_dismiss", m, TPM_RETURNCMD, VK_ESCAPE, 0, 0);
    // One Down and Return choose One; with no TPM_RETURNCMD, its 11 arrives in WM_COMMAND instead
    // of the return value.
    track("menu_command", m, 0, VK_DOWN, VK_RETURN, 0);

    begin_case("menu_null_owner");
    say("TrackPopupMenuEx %d", TrackPopupMenuEx(m, TPM_RETURNCMD, 150, 100, 0, 0));
    begin_case("menu_bad_handle");
    say("TrackPopupMenuEx %d", TrackPopupMenuEx((HMENU)0, TPM_RETURNCMD, 150, 100, g_owner, 0));
    say("DestroyMenu %d", DestroyMenu(m));
    // The handle is already dead here; the case records what a second destroy returns.
    say("DestroyMenu again %d", DestroyMenu(m));

    box("box_owned", g_owner, FALSE);
    box("box_unowned", 0, FALSE);
    box("box_escape", g_owner, TRUE);
    DestroyWindow(g_owner);
}
