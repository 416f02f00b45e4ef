// Popup menus and message boxes: what the owner is told while a menu is
// tracked, the choice that comes back, and a box disabling its owner.
#include "log.h"

namespace {

// Opens menus and message boxes that block in their own loops and answers them from inside, by
// posting keys and commands out of a hook on the owner window. Menus are driven by WM_ENTERIDLE or
// by a timer on the owner, boxes by that timer alone. A case resets the shared counters and flags,
// sets its hook, makes the blocking call, then kills the timer if it set one and removes the hook.
// The owner must outlive the cases, since it carries the timer even for boxes that have another
// owner or none.
HWND g_owner;
int g_idle;      // WM_ENTERIDLE calls seen in the current menu
UINT g_keys[4];  // keys the menu gets at its first idle moment
BOOL g_command;  // WM_COMMAND reached the owner
// Ticks in the current box case: box_hook counts each one, answer_hook only those on which it
// posts a key or command.
int g_ticks;
BOOL g_escape_first;  // the box gets an Escape before its OK
BOOL g_quit_first;    // the menu's first idle moment posts a quit before the keys

// The first zero ends the list, so VK_DOWN, VK_RETURN, 0 posts two keys.
void post_keys(HWND menu_window) {
    for (unsigned i = 0; i < 4 && g_keys[i]; ++i) PostMessageW(menu_window, WM_KEYDOWN, g_keys[i], 0);
}

BOOL menu_hook(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *) {
    if (message == WM_ENTERIDLE) {
        // Sent whenever the menu's queue runs dry: only the first says something.
        if (g_idle++ == 0) {
            say("WM_ENTERIDLE %u from the menu %d", (unsigned)wParam, lParam != 0);
            if (g_quit_first) PostQuitMessage(3);
            post_keys((HWND)lParam);
        }
    }
    // track waits on this flag when the choice comes as a message and not as the return value.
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

// Runs one menu to its end. With TPM_RETURNCMD the call returns the chosen item's id, or 0 for
// none; without it the result only tells success, and the choice reaches the owner as WM_COMMAND.
void track(const char *name, HMENU m, UINT flags, UINT k1, UINT k2, UINT k3, UINT k4 = 0) {
    begin_case(name);
    g_idle = 0;
    g_keys[0] = k1;
    g_keys[1] = k2;
    g_keys[2] = k3;
    g_keys[3] = k4;
    g_command = FALSE;
    set_hook(menu_hook);
    watch_no_paints();
    const BOOL r = TrackPopupMenuEx(m, flags, 150, 100, g_owner, 0);
    watch(FALSE);
    say("TrackPopupMenuEx %d", r);
    // The command is posted and still waits in the queue when the call returns, so it has to be
    // pumped out here. For a returned id or a failed call no command would come, and the pump
    // would wait for nothing.
    if (!(flags & TPM_RETURNCMD) && r) {
        watch_no_paints();
        pump_until(&g_command, 50);
        watch(FALSE);
    }
    set_hook(0);
}

// The box's modal loop dispatches the owner's timer, so this runs while MessageBoxW has not yet
// returned. It takes timer 9 for itself and lets other messages pass.
BOOL box_hook(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT *result) {
    if (message != WM_TIMER || wParam != 9) return FALSE;
    ++g_ticks;
    HWND box = FindWindowW(TEXT("#32770"), TEXT("Probe Box"));
    say("tick %d: box open %d, owner enabled %d", g_ticks, box != 0, IsWindowEnabled(g_owner));
    // In box_escape, tick 1 posts Escape and tick 2 posts IDOK if the box is still there, so the
    // tick count printed at the end tells which of them closed it.
    if (g_ticks == 1 && g_escape_first) PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    else if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    else KillTimer(window, 9);
    *result = 0;
    return TRUE;
}

void box(const char *name, HWND owner, BOOL escape_first) {
    begin_case(name);
    g_ticks = 0;
    g_escape_first = escape_first;
    set_hook(box_hook);
    // Set before the box opens, because nothing after MessageBoxW runs until the box is closed. A
    // disabled window still gets its timer messages.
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

// A box's answer by the key or command it gets; each tick, the next of the
// two is posted to it.
UINT g_box_keys[2];
// Good for one tick: answer_hook clears it once g_doomed is destroyed, and later ticks go on to
// post keys.
BOOL g_destroy_owner;
HWND g_doomed;

// Ticks at which no box is found stop the timer; otherwise one key or command is posted per tick
// until the box has gone.
BOOL answer_hook(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT *result) {
    if (message != WM_TIMER || wParam != 9) return FALSE;
    *result = 0;
    HWND box = FindWindowW(TEXT("#32770"), TEXT("Probe Box"));
    if (!box) {
        KillTimer(window, 9);
        return TRUE;
    }
    if (g_destroy_owner) {
        DestroyWindow(g_doomed);
        say("box open after its owner went %d", IsWindow(box) && IsWindowVisible(box));
        g_destroy_owner = FALSE;
        return TRUE;
    }
    // The count is 0 on the first posting and picks the first key; from then on the second is
    // repeated. In box_yes_no_escape that is Escape, then the No button's command for as long as
    // the box stays open.
    const UINT k = g_box_keys[g_ticks < 1 ? 0 : 1];
    ++g_ticks;
    // Virtual key codes lie below 0x100, which leaves the values above free for commands: 0x100 +
    // IDNO is 0x107, and taking 0x100 off gives IDNO, 7, again.
    if (k >= 0x100) PostMessageW(box, WM_COMMAND, k - 0x100, 0);  // a button's command
    else PostMessageW(box, WM_KEYDOWN, k, 0);
    return TRUE;
}

// Shows an unowned box and answers it with first, then with then. The printed count tells how many
// postings it took.
void answer(const char *name, UINT type, UINT first, UINT then) {
    begin_case(name);
    g_ticks = 0;
    g_box_keys[0] = first;
    g_box_keys[1] = then;
    set_hook(answer_hook);
    SetTimer(g_owner, 9, 20, 0);
    const int r = MessageBoxW(0, TEXT("Probe text"), TEXT("Probe Box"), type | MB_TOPMOST);
    KillTimer(g_owner, 9);
    say("MessageBoxW %d after %d keys", r, g_ticks);
    set_hook(0);
}

// Marks a value for answer as a button's command; it must equal the 0x100 that answer_hook tests
// and subtracts.
const UINT kCommand = 0x100;

void box_answers(void) {
    answer("box_yes_no_enter", MB_YESNO, VK_RETURN, VK_RETURN);
    answer("box_yes_no_second_default", MB_YESNO | MB_DEFBUTTON2, VK_RETURN, VK_RETURN);
    answer("box_yes_no_escape", MB_YESNO, VK_ESCAPE, kCommand + IDNO);
    answer("box_ok_cancel_escape", MB_OKCANCEL, VK_ESCAPE, VK_ESCAPE);
    answer("box_retry_cancel_enter", MB_RETRYCANCEL, VK_RETURN, VK_RETURN);
    answer("box_abort_retry_ignore_ignore", MB_ABORTRETRYIGNORE, kCommand + IDIGNORE, kCommand + IDIGNORE);
    answer("box_yes_no_cancel_no", MB_YESNOCANCEL, kCommand + IDNO, kCommand + IDNO);

    begin_case("box_bad_owner");
    // Neither hook nor timer is set here, so the run goes on only if the call comes back without a
    // box to answer.
    say("MessageBoxW %d", MessageBoxW((HWND)(UINT_PTR)0x1230, TEXT("Probe text"), TEXT("Probe Box"), MB_OK));
    say("a box was left %d", FindWindowW(TEXT("#32770"), TEXT("Probe Box")) != 0);

    begin_case("box_owner_destroyed");
    g_doomed = make_window(TEXT("doomed"), WS_POPUP, 0, 0, 0, 10, 10);
    g_destroy_owner = TRUE;
    g_ticks = 0;
    g_box_keys[0] = g_box_keys[1] = VK_RETURN;
    set_hook(answer_hook);
    // The timer sits on g_owner and not on g_doomed, because a window's timers go when it is
    // destroyed and the ticks are still needed afterwards.
    SetTimer(g_owner, 9, 20, 0);
    const int r = MessageBoxW(g_doomed, TEXT("Probe text"), TEXT("Probe Box"), MB_OK | MB_TOPMOST);
    KillTimer(g_owner, 9);
    set_hook(0);
    say("MessageBoxW %d after %d keys, owner left %d", r, g_ticks, IsWindow(g_doomed));
}

// Menus beyond the gauge's: a grayed item, an empty menu, no notifications,
// and a submenu destroyed with its menu.
void more_menu_cases(void) {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 11, TEXT("One"));
    AppendMenuW(m, MF_STRING | MF_GRAYED, 12, TEXT("Gray"));
    AppendMenuW(m, MF_STRING, 13, TEXT("Three"));
    // The same menu gets two Downs and then three before Return; the two results together show
    // whether the grayed item takes up a step of the selection.
    track("menu_grayed_stops_the_keys", m, TPM_RETURNCMD, VK_DOWN, VK_DOWN, VK_RETURN);
    track("menu_grayed_passed", m, TPM_RETURNCMD, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN);
    DestroyMenu(m);

    HMENU empty = CreatePopupMenu();
    track("menu_empty", empty, TPM_RETURNCMD, VK_ESCAPE, 0, 0);
    DestroyMenu(empty);

    // A quit while the menu is open: whether the menu still takes its keys,
    // and whether the loop outside gets the quit afterwards.
    HMENU q = make_menu();
    g_quit_first = TRUE;
    track("menu_quit_inside", q, TPM_RETURNCMD, VK_DOWN, VK_RETURN, 0);
    // Cleared at once, or the next menu run through menu_hook would post a quit as well.
    g_quit_first = FALSE;
    // A guard: if the menu swallowed the quit, the GetMessageW below would otherwise block for
    // good.
    SetTimer(g_owner, 98, 100, 0);
    MSG msg;
    const BOOL got = GetMessageW(&msg, 0, 0, 0);
    say("then GetMessageW %d: %s", got, msg.message == WM_QUIT ? "the quit" : "the guard timer");
    KillTimer(g_owner, 98);
    DestroyMenu(q);

    begin_case("menu_submenu");
    HMENU outer = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 21, TEXT("Inner"));
    say("AppendMenuW(MF_POPUP) %d", AppendMenuW(outer, MF_POPUP, (UINT_PTR)inner, TEXT("More")));
    say("AppendMenuW(MF_POPUP, not a menu) %d", AppendMenuW(outer, MF_POPUP, 0x1230, TEXT("Bad")));
    // The outer menu goes first, so the result for inner shows whether it was destroyed along with
    // it.
    say("DestroyMenu(outer) %d", DestroyMenu(outer));
    say("DestroyMenu(inner) afterwards %d", DestroyMenu(inner));
}

// Menus watched from the owner's timer, which ticks inside the menu's loop
// whether or not the menu tells the owner anything: the size of the menu's
// window, TPM_NONOTIFY, and the menu destroyed while it is open.
HMENU g_tracked;
BOOL g_destroy_tracked;
// Counts ticks with and without a menu window; the count at zero marks the first one.
int g_menu_ticks;
int g_idles;

// The first tick, if it finds the menu, measures it and posts Down; later ticks post Return until
// it closes. Idle messages are counted on the way and passed on.
BOOL timed_menu_hook(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT *result) {
    if (message == WM_ENTERIDLE) ++g_idles;
    if (message != WM_TIMER || wParam != 9) return FALSE;
    *result = 0;
    // The system's own window class for popup menus; the null title matches any.
    HWND menu = FindWindowW(TEXT("#32768"), 0);
    if (!menu) {
        // Keeps the timer from ticking on without end when no menu window shows up.
        if (++g_menu_ticks > 50) KillTimer(window, 9);
        return TRUE;
    }
    if (g_menu_ticks++ == 0) {
        RECT rc;
        GetWindowRect(menu, &rc);
        say("menu window %ld px tall, visible %d", (long)(rc.bottom - rc.top), IsWindowVisible(menu));
        // Comes before the Down is posted, so the keys that follow reach a menu window whose menu
        // was already destroyed.
        if (g_destroy_tracked) say("DestroyMenu while open %d", DestroyMenu(g_tracked));
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        return TRUE;
    }
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return TRUE;
}

// Like track, but driven by the owner's timer, so it also works under TPM_NONOTIFY, where no
// WM_ENTERIDLE can be counted on to start the keys.
void timed_track(const char *name, HMENU m, UINT flags, BOOL destroy) {
    begin_case(name);
    g_tracked = m;
    g_destroy_tracked = destroy;
    g_menu_ticks = g_idles = 0;
    g_command = FALSE;
    set_hook(timed_menu_hook);
    SetTimer(g_owner, 9, 30, 0);
    watch_no_paints();
    const BOOL r = TrackPopupMenuEx(m, flags, 150, 100, g_owner, 0);
    watch(FALSE);
    KillTimer(g_owner, 9);
    set_hook(0);
    say("TrackPopupMenuEx %d, idle messages %s", r, g_idles ? "some" : "none");
    if (destroy) say("DestroyMenu afterwards %d", DestroyMenu(m));
}

void timed_menu_cases(void) {
    HMENU three = CreatePopupMenu();
    AppendMenuW(three, MF_STRING, 11, TEXT("About"));
    AppendMenuW(three, MF_STRING, 12, TEXT("Status..."));
    AppendMenuW(three, MF_STRING, 13, TEXT("Exit"));
    timed_track("menu_three_items", three, TPM_RETURNCMD, FALSE);
    timed_track("menu_no_notify", three, TPM_RETURNCMD | TPM_NONOTIFY, FALSE);
    // Has to be the last use of three: the handle is destroyed during this case, which is why no
    // DestroyMenu follows for it.
    timed_track("menu_destroyed_while_open", three, TPM_RETURNCMD, TRUE);
    HMENU gauge = make_menu();
    timed_track("menu_with_a_separator", gauge, TPM_RETURNCMD, FALSE);
    DestroyMenu(gauge);
}

}  // namespace

void run_popup_cases(void) {
    g_owner = make_window(TEXT("owner"), WS_POPUP, 0, 200, 50, 40, 30);
    ShowWindow(g_owner, SW_SHOWNOACTIVATE);
    UpdateWindow(g_owner);
    settle(g_owner);
    HMENU m = make_menu();

    // Nothing is selected at first, so two Downs reach Two and Return chooses id 12.
    track("menu_choose", m, TPM_RETURNCMD | TPM_RIGHTALIGN, VK_DOWN, VK_DOWN, VK_RETURN);
    track("menu_dismiss", m, TPM_RETURNCMD, VK_ESCAPE, 0, 0);
    track("menu_command", m, 0, VK_DOWN, VK_RETURN, 0);

    begin_case("menu_null_owner");
    say("TrackPopupMenuEx %d", TrackPopupMenuEx(m, TPM_RETURNCMD, 150, 100, 0, 0));
    begin_case("menu_bad_handle");
    say("TrackPopupMenuEx %d", TrackPopupMenuEx((HMENU)0, TPM_RETURNCMD, 150, 100, g_owner, 0));
    // m is finished with here; the menu cases further down build their own.
    say("DestroyMenu %d", DestroyMenu(m));
    say("DestroyMenu again %d", DestroyMenu(m));

    box("box_owned", g_owner, FALSE);
    box("box_unowned", 0, FALSE);
    box("box_escape", g_owner, TRUE);
    box_answers();
    more_menu_cases();
    timed_menu_cases();
    DestroyWindow(g_owner);
}
