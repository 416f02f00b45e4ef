// Windows: the messages of creation, showing, placing and destruction, a
// creation that fails, the frame and its hit testing, and finding windows.
#include "log.h"

namespace {

// Takes windows through creation, showing, placing, hiding and destruction, and logs the messages
// and return values of the steps. place does one SetWindowPos with the message log on and prints
// the rectangle it leaves; hit and frame_case measure what a window's style does to its client
// area and hit testing. run_window_cases starts with the life of one window, goes on to failing
// creations and frames, and ends with lookups and odd arguments. The helpers turn the log on only
// around the call they look at, so setup and cleanup stay out of it.
void place(const char *name, HWND w, HWND after, int x, int y, int cx, int cy, UINT flags) {
    begin_case(name);
    watch(TRUE);
    const BOOL r = SetWindowPos(w, after, x, y, cx, cy, flags);
    watch(FALSE);
    say("SetWindowPos %d", r);
    RECT rc;
    GetWindowRect(w, &rc);
    rect_line("window", &rc);
}

// x and y count from the window's corner, while WM_NCHITTEST wants screen coordinates: for a
// window at 40,40 the point 23,12 is asked as 63,52.
void hit(HWND w, int x, int y) {
    RECT rc;
    GetWindowRect(w, &rc);
    const LRESULT r = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y));
    say("WM_NCHITTEST at %d,%d: %ld", x, y, (long)r);
}

void frame_case(const char *name, DWORD style, DWORD ex_style) {
    begin_case(name);
    HWND w = make_window(TEXT("frame"), style, ex_style, 40, 40, 46, 24);
    RECT rc;
    GetClientRect(w, &rc);
    rect_line("client", &rc);
    POINT p = {0, 0};
    // The client area's corner in screen coordinates; its distance from the window's 40,40 is the
    // frame's thickness at the left and top.
    ClientToScreen(w, &p);
    say("client origin %ld,%ld", (long)p.x, (long)p.y);
    hit(w, 0, 0);
    hit(w, 1, 12);
    hit(w, 2, 2);
    hit(w, 23, 12);
    // The last pixel inside a window of 46 by 24. The next point, 46,24, is the first one outside,
    // as right and bottom edges are not part of the window.
    hit(w, 45, 23);
    hit(w, 46, 24);
    DestroyWindow(w);
}

// Also serves for a window that was not made: GetWindowRect then fails and the line says so.
void size_line(const char *what, HWND w) {
    RECT rc;
    if (!GetWindowRect(w, &rc)) say("%s: no window", what);
    else say("%s: %ldx%ld", what, (long)(rc.right - rc.left), (long)(rc.bottom - rc.top));
}

// What the window calls do with what a program may hand them: a class
// atom, an owner, and default and outsize sizes.
void handed_window_cases(void) {
    begin_case("class_atom");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = g_instance;
    wc.lpszClassName = TEXT("ProbeAtom");
    const ATOM atom = RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, MAKEINTATOM(atom), TEXT("by atom"), WS_POPUP, 0, 0, 10, 10, 0, 0, g_instance, 0);
    say("CreateWindowExW by atom %s", w ? "made" : "null");
    // The test of w comes first, or a failed creation would compare null with null and count as
    // found.
    say("FindWindowW by atom %d", w && FindWindowW(MAKEINTATOM(atom), TEXT("by atom")) == w);
    say("FindWindowW by an atom no class has %d", FindWindowW(MAKEINTATOM(0xBEEF), 0) == 0);
    // Tried while a window of the class exists and again after it is destroyed, so the two lines
    // show whether a living window holds the class.
    say("UnregisterClassW by atom with a window %d", UnregisterClassW(MAKEINTATOM(atom), g_instance));
    DestroyWindow(w);
    say("UnregisterClassW by atom %d", UnregisterClassW(MAKEINTATOM(atom), g_instance));
    say("CreateWindowExW by that atom again %s",
        CreateWindowExW(0, MAKEINTATOM(atom), TEXT(""), WS_POPUP, 0, 0, 10, 10, 0, 0, g_instance, 0) ? "made" : "null");

    begin_case("owned_windows");
    HWND owner = make_window(TEXT("owner"), WS_POPUP, 0, 0, 0, 10, 10);
    HWND owned = CreateWindowExW(0, kProbeClass, TEXT("owned"), WS_POPUP, 0, 0, 10, 10, owner, 0, g_instance, 0);
    say("owned window %s", owned ? "made" : "null");
    DestroyWindow(owner);
    // Nothing here destroys the owned window by itself; the line shows whether it went with its
    // owner.
    say("after its owner is destroyed IsWindow %d", IsWindow(owned));
    say("a destroyed owner %s",
        CreateWindowExW(0, kProbeClass, TEXT(""), WS_POPUP, 0, 0, 10, 10, owner, 0, g_instance, 0) ? "made" : "null");
    say("a made-up owner %s",
        CreateWindowExW(0, kProbeClass, TEXT(""), WS_POPUP, 0, 0, 10, 10, (HWND)(UINT_PTR)0x1230, 0, g_instance, 0)
            ? "made"
            : "null");

    begin_case("window_sizes");
    w = CreateWindowExW(0, kProbeClass, TEXT(""), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        0, 0, g_instance, 0);
    size_line("CW_USEDEFAULT", w);
    DestroyWindow(w);
    w = make_window(TEXT(""), WS_POPUP, 0, 0, 0, 20000, 30);
    // The size is read back, not assumed, since the system may limit it.
    size_line("20000 wide", w);
    SetWindowPos(w, 0, 0, 0, 30000, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    size_line("placed 30000 wide", w);
    SetWindowPos(w, 0, 0, 0, -5, -5, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    size_line("placed at a negative size", w);
    DestroyWindow(w);
}

// The window's text, show commands that are none, the metrics, and a window
// already gone.
void kept_window_cases(void) {
    HWND w;
    begin_case("window_text");
    w = make_window(TEXT("first title"), WS_POPUP, 0, 0, 0, 10, 10);
    say("WM_GETTEXTLENGTH %ld", (long)SendMessageW(w, WM_GETTEXTLENGTH, 0, 0));
    say("WM_SETTEXT %ld", (long)SendMessageW(w, WM_SETTEXT, 0, (LPARAM)TEXT("renamed")));
    // Filled with a mark so that writes past the given count can be seen. The count of 4 includes
    // the ending zero: renamed comes back as r, e, n and a zero in text[3], and text[4] must still
    // be the mark.
    WCHAR text[8] = {'~', '~', '~', '~', '~', '~', '~', '~'};
    const LRESULT n = SendMessageW(w, WM_GETTEXT, 4, (LPARAM)text);
    say("WM_GETTEXT into 4: %ld, %c%c%c, ended %d, beyond untouched %d", (long)n, (char)text[0], (char)text[1],
        (char)text[2], text[3] == 0, text[4] == '~');
    say("found by its new title %d", FindWindowW(kProbeClass, TEXT("renamed")) == w);
    say("not by its old one %d", FindWindowW(kProbeClass, TEXT("first title")) == 0);
    DestroyWindow(w);

    begin_case("show_commands");
    w = make_window(TEXT(""), WS_POPUP, 0, 20, 30, 40, 30);
    // Each call before its look: the order a call's arguments are worked
    // out in is the compiler's.
    const int commands[] = {12, -1, SW_SHOWNA};
    const char *names[] = {"12", "-1", "SW_SHOWNA"};
    for (int i = 0; i < 3; ++i) {
        // ShowWindow returns whether the window was visible before the call, so a line pairs the
        // state before with the state after.
        const BOOL was = ShowWindow(w, commands[i]);
        say("ShowWindow(%s) %d visible %d", names[i], was, IsWindowVisible(w));
    }
    DestroyWindow(w);

    // Those that do not follow from the screen's size, which differs
    // between the two runs; 90 names no metric.
    begin_case("system_metrics");
    // Starts at 2 because 0 and 1 are the screen's width and height.
    for (int i = 2; i < 100; ++i) {
        const BOOL of_screen = i == 16 || i == 17 || (i >= 59 && i <= 62) || i == 78 || i == 79 || i == 90;
        if (!of_screen) say("%d: %d", i, GetSystemMetrics(i));
    }
    say("-1: %d, 100: %d", GetSystemMetrics(-1), GetSystemMetrics(100));

    begin_case("destroyed_window_calls");
    w = make_window(TEXT(""), WS_POPUP, 0, 0, 0, 10, 10);
    // The handle is kept on purpose; the calls below show what each returns for a window that is
    // gone.
    DestroyWindow(w);
    say("SetWindowPos %d", SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    say("ShowWindow %d", ShowWindow(w, SW_SHOW));
    say("GetDC %s", GetDC(w) ? "a context" : "null");
    say("SetTimer %u", (unsigned)SetTimer(w, 1, 10, 0));
    say("EnableWindow %d", EnableWindow(w, FALSE));
}

// One window from creation to destruction: the messages of each step.
void lifecycle_cases(void) {
    begin_case("create_messages");
    watch(TRUE);
    HWND w = make_window(TEXT("Probe One"), WS_POPUP, 0, 10, 20, 60, 40);
    watch(FALSE);
    // The window was made without WS_VISIBLE, so it is hidden until the ShowWindow of the next
    // case.
    say("created %s visible %d", w ? "yes" : "no", IsWindowVisible(w));

    begin_case("show_messages");
    watch(TRUE);
    BOOL r = ShowWindow(w, SW_SHOWNOACTIVATE);
    say("ShowWindow returned %d", r);
    r = ShowWindow(w, SW_SHOWNOACTIVATE);
    say("ShowWindow again returned %d", r);
    // Sends the paint straight to the window procedure without going through the queue, so it is
    // logged before the line below with no pump running.
    UpdateWindow(w);
    say("UpdateWindow done");
    watch(FALSE);
    say("visible %d", IsWindowVisible(w));

    // The same place and size the window was made with, to show which messages a call that changes
    // nothing still sends.
    place("setwindowpos_unchanged", w, 0, 10, 20, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    place("setwindowpos_move", w, 0, 30, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    place("setwindowpos_size", w, 0, 0, 0, 70, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    place("setwindowpos_topmost", w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The gauge's tick: back on top where it already is.
    place("setwindowpos_in_place", w, HWND_TOPMOST, 30, 25, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    place("setwindowpos_hide", w, 0, 0, 0, 0, 0,
          SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    say("visible %d", IsWindowVisible(w));
    place("setwindowpos_show", w, 0, 0, 0, 0, 0,
          SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    say("visible %d", IsWindowVisible(w));

    begin_case("hide_messages");
    watch(TRUE);
    r = ShowWindow(w, SW_HIDE);
    watch(FALSE);
    say("ShowWindow returned %d visible %d", r, IsWindowVisible(w));
    // Shown again with the log off, so that the destruction below starts from a visible window.
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);

    begin_case("destroy_messages");
    watch(TRUE);
    r = DestroyWindow(w);
    watch(FALSE);
    say("DestroyWindow %d IsWindow %d", r, IsWindow(w));
    // From here on w is a stale handle, used to see how the calls refuse it.
    say("DestroyWindow again %d", DestroyWindow(w));
    say("PostMessageW to it %d", PostMessageW(w, WM_USER + 1, 0, 0));
}

// Creations that fail, and one that shows the window at once.
void creation_cases(void) {
    begin_case("create_returns_minus_one");
    // Must be set right before the creation it is meant for, since the next probe window of any
    // kind uses it up.
    g_fail_create = TRUE;
    watch(TRUE);
    HWND w = make_window(TEXT("failing"), WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    watch(FALSE);
    say("window %s", w ? "made" : "null");

    begin_case("nccreate_returns_false");
    g_fail_nccreate = TRUE;
    watch(TRUE);
    w = make_window(TEXT("failing"), WS_POPUP, 0, 0, 0, 20, 20);
    watch(FALSE);
    say("window %s", w ? "made" : "null");

    begin_case("create_unknown_class");
    // Made directly, because make_window always uses the probe's own class.
    w = CreateWindowExW(0, TEXT("NoSuchClass"), TEXT(""), WS_POPUP, 0, 0, 10, 10, 0, 0, g_instance, 0);
    say("window %s", w ? "made" : "null");

    begin_case("create_visible");
    watch(TRUE);
    w = make_window(TEXT("visible"), WS_POPUP | WS_VISIBLE, 0, 5, 5, 30, 30);
    watch(FALSE);
    say("visible %d", IsWindowVisible(w));
    DestroyWindow(w);
}

void find_window_case(void) {
    begin_case("find_window");
    HWND a = make_window(TEXT("Probe Title"), WS_POPUP, 0, 0, 0, 10, 10);
    HWND b = make_window(TEXT(""), WS_POPUP, 0, 0, 0, 10, 10);
    say("class and exact title %d", FindWindowW(kProbeClass, TEXT("Probe Title")) == a);
    // Differs from the title only in its letters' case, so 1 means that titles are compared
    // without regard to case.
    say("class and other case %d", FindWindowW(kProbeClass, TEXT("PROBE title")) == a);
    say("class in other case %d", FindWindowW(TEXT("probewindow"), TEXT("Probe Title")) == a);
    say("no class, title %d", FindWindowW(0, TEXT("probe title")) == a);
    say("empty title %d", FindWindowW(kProbeClass, TEXT("")) == b);
    say("unknown title %d", FindWindowW(kProbeClass, TEXT("Nothing")) == 0);
    say("unknown class %d", FindWindowW(TEXT("NoSuchClass"), 0) == 0);
    // Neither window was ever shown, so the matches above were made on hidden windows.
    say("hidden windows too %d", IsWindowVisible(a) == FALSE);
    DestroyWindow(a);
    say("destroyed %d", FindWindowW(kProbeClass, TEXT("Probe Title")) == 0);
    DestroyWindow(b);

    // These open their own cases and make their own windows; both windows of this one are gone by
    // now.
    handed_window_cases();
    kept_window_cases();
}

}  // namespace

// Needs the probe class registered and g_instance set, both of which WinMain does first.
void run_window_cases(void) {
    lifecycle_cases();
    creation_cases();
    frame_case("frame_border", WS_POPUP | WS_BORDER, 0);
    frame_case("frame_bare", WS_POPUP, 0);
    // The extended styles stand against the plain popup of frame_bare, which has the same size and
    // position, so a difference between the two logs comes from them.
    frame_case("raised_edge", WS_POPUP, WS_EX_WINDOWEDGE | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    find_window_case();
}
