// Every window, queue, paint, menu, box and metrics call given what a
// careless or hostile program might pass: null, stale and garbage handles,
// class atoms, every flag bit, zero and negative sizes. None may crash
// (these run under ASan and UBSan too); each answers as the desktop's
// recording does where it has one, and as its documentation says elsewhere.

#include <climits>
#include <cstdio>
#include <functional>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "probe.h"

namespace {

// Works as a marker, not as an answer to match: check() turns it into "not 0". It lies far from
// the real answers the tables expect, such as 0, 1, -1 or 100000, so no row asks for it by
// accident.
constexpr long long kNonZero = LLONG_MIN;  // any answer but 0

// One line of a table. The call runs when check() reaches it, not when the table is built, so rows
// act in order and what one does to the shared windows, text or queue is still there for the next.
// BOOL, LRESULT, ATOM and timer identifiers convert to long long by themselves; handles do not and
// go through is().
struct Row {
    // Only the pointer is kept, so the text has to outlive check(): a literal, or static storage
    // for a name made at run time.
    const char *name;
    std::function<long long()> call;
    long long want;
};

// Uses EXPECT and not ASSERT, so a failing row is reported and the rest still run. A later failure
// may then only follow from an earlier one where the rows share state.
void check(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
        // Adds the row's name to a failure, which would otherwise point at the same two lines for
        // every row.
        SCOPED_TRACE(row.name);
        const long long got = row.call();
        if (row.want == kNonZero) EXPECT_NE(got, 0);
        else EXPECT_EQ(got, row.want);
    }
}

// What the tables hand out: a live window, one destroyed, and handles that
// were never any.
struct Handles {
    // Copied when Handles is built, so build it inside program(), once the probe's Main has made
    // its window.
    HWND live = probe::window;
    HWND dead = nullptr;
    HWND garbage = reinterpret_cast<HWND>(uintptr_t{0x5A5A5A50});
    // The same bits as HWND_TOPMOST, which has a meaning only as an insert-after argument. The
    // table passes it as the window to move, where it is just another bad handle.
    HWND all_ones = reinterpret_cast<HWND>(~uintptr_t{0});
    ATOM atom = 0;
    // Sets up in the order the tables rely on: the class is registered first, so its atom is
    // valid, and the window is already destroyed before a row uses it. The class "Hostile" gets no
    // window here, which is what later lets it be unregistered by atom.
    Handles() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"Hostile";
        atom = RegisterClassW(&wc);
        // Made from "Probe" and not from "Hostile". Its procedure answers WM_DESTROY with
        // PostQuitMessage(7), so the DestroyWindow below also leaves a quit pending in the
        // program's queue, which the queue table has to reckon with.
        dead = CreateWindowExW(0, u"Probe", u"gone", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        DestroyWindow(dead);
    }
    // MAKEINTATOM puts the 16-bit atom into the low word of a pointer whose other bits are 0.
    // Class calls tell it from a name by that, and it must not be read as a string.
    LPCWSTR by_atom() const { return MAKEINTATOM(atom); }
};

// Makes a hidden popup, as WS_VISIBLE is not given. The class may be a name, an atom or null, and
// a refusal comes back as null for is() or width_of() to judge.
HWND make(LPCWSTR cls, int x, int y, int cx, int cy, HWND owner = nullptr) {
    return CreateWindowExW(0, cls, u"", WS_POPUP, x, y, cx, cy, owner, nullptr, nullptr, nullptr);
}

// Answers -1 when there is no rectangle to read, so a window that was never made cannot pass for
// one of width 0. A row that wants 0 therefore also proves that the window exists.
long long width_of(HWND w) {
    RECT r{};
    return GetWindowRect(w, &r) ? r.right - r.left : -1;
}

// Turns a handle comparison into the 1 or 0 a Row can hold. type_identity_t keeps the second
// argument out of deduction, so T comes from the call's result alone and a plain nullptr converts
// to it. A row that wants 0 from is(..., nullptr) expects a real handle.
template <typename T>
long long is(T got, std::type_identity_t<T> want) {
    return got == want ? 1 : 0;
}

}  // namespace

TEST(HostileArguments, Classes) {
    probe::Run r;
    r.program([] {
        Handles h;
        // The braces leave lpfnWndProc null, which is the point of this class.
        WNDCLASSW no_proc{};
        no_proc.lpszClassName = u"NoProc";
        WNDCLASSW by_atom{};
        by_atom.lpfnWndProc = DefWindowProcW;
        by_atom.lpszClassName = h.by_atom();
        WNDCLASSW again{};
        again.lpfnWndProc = DefWindowProcW;
        // Differs from the name Handles registered only in case. Class names are compared without
        // regard to case, so this one counts as taken as long as h was built first.
        again.lpszClassName = u"HOSTILE";
        // Order matters at the end: the class is unregistered through its atom, and the next row
        // then shows that the same atom makes no window. "Probe" cannot be unregistered in
        // between, because the probe's own window is still alive.
        check({
            {"RegisterClassW(NULL)", [] { return RegisterClassW(nullptr); }, 0},
            // Taken, as recorded: its windows answer 0 to every message.
            {"RegisterClassW without a procedure", [&] { return RegisterClassW(&no_proc) != 0; }, 1},
            {"RegisterClassW named by an atom", [&] { return RegisterClassW(&by_atom); }, 0},
            {"RegisterClassW of a name taken, in another case", [&] { return RegisterClassW(&again); }, 0},
            {"UnregisterClassW(NULL), as recorded", [] { return UnregisterClassW(nullptr, nullptr); }, 1},
            {"UnregisterClassW(unknown atom)", [] { return UnregisterClassW(MAKEINTATOM(0x4321), nullptr); }, 0},
            {"UnregisterClassW of a class with a window", [] { return UnregisterClassW(u"Probe", nullptr); }, 0},
            {"UnregisterClassW by atom, no window left", [&] { return UnregisterClassW(h.by_atom(), nullptr); }, 1},
            {"the atom names nothing afterwards", [&] { return is(make(h.by_atom(), 0, 0, 5, 5), nullptr); }, 1},
        });
        return 0;
    });
}

TEST(HostileArguments, Windows) {
    probe::Run r;
    r.program([] {
        Handles h;
        // Rows share h.live, so its size and text carry over from one to the next. The overflow
        // row puts the left edge at INT_MAX - 10 and asks for 1000: the right edge stops at
        // INT_MAX, which leaves a width of 10 and not a wrapped negative one.
        check({
            {"CreateWindowExW by the class atom", [&] { return is(make(h.by_atom(), 0, 0, 5, 5), nullptr); }, 0},
            {"CreateWindowExW by an unknown atom", [] { return is(make(MAKEINTATOM(0x4321), 0, 0, 5, 5), nullptr); },
             1},
            {"CreateWindowExW with no class", [] { return is(make(nullptr, 0, 0, 5, 5), nullptr); }, 1},
            {"CreateWindowExW owned by a destroyed window",
             [&] { return is(make(u"Probe", 0, 0, 5, 5, h.dead), nullptr); }, 1},
            {"CreateWindowExW owned by garbage", [&] { return is(make(u"Probe", 0, 0, 5, 5, h.garbage), nullptr); }, 1},
            {"CW_USEDEFAULT gives a popup no size",
             [] { return width_of(make(u"Probe", CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT)); }, 0},
            {"a negative size is none", [] { return width_of(make(u"Probe", 0, 0, -5, -5)); }, 0},
            {"a size larger than any screen is kept", [] { return width_of(make(u"Probe", 0, 0, 100000, 20)); },
             100000},
            {"a size that would overflow the far edge",
             [] { return width_of(make(u"Probe", INT_MAX - 10, 0, 1000, 20)); }, 10},
            {"FindWindowW by the class atom", [&] { return is(FindWindowW(h.by_atom(), nullptr), nullptr); }, 0},
            {"FindWindowW by an unknown atom", [] { return is(FindWindowW(MAKEINTATOM(0x4321), nullptr), nullptr); },
             1},
            {"DestroyWindow(NULL)", [] { return DestroyWindow(nullptr); }, 0},
            {"DestroyWindow(destroyed)", [&] { return DestroyWindow(h.dead); }, 0},
            {"DestroyWindow(garbage)", [&] { return DestroyWindow(h.garbage); }, 0},
            {"ShowWindow(destroyed)", [&] { return ShowWindow(h.dead, SW_SHOW); }, 0},
            {"ShowWindow(-1)", [&] { return ShowWindow(h.live, -1); }, 0},
            {"ShowWindow(12)", [&] { return ShowWindow(h.live, 12); }, 0},
            {"ShowWindow(INT_MIN)", [&] { return ShowWindow(h.live, INT_MIN); }, 0},
            {"SetWindowPos(NULL)", [] { return SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE); }, 0},
            {"SetWindowPos(destroyed)", [&] { return SetWindowPos(h.dead, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE); }, 0},
            {"SetWindowPos(garbage)", [&] { return SetWindowPos(h.all_ones, nullptr, 0, 0, 0, 0, 0); }, 0},
            {"SetWindowPos to garbage insert-after",
             [&] { return SetWindowPos(h.live, h.garbage, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, 0},
            {"SetWindowPos to garbage insert-after, the order kept",
             [&] { return SetWindowPos(h.live, h.garbage, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER); }, 1},
            {"SetWindowPos to a negative size",
             [&] {
                 // The answer of this call is dropped and the width is read back instead. Main
                 // made the window 50 wide, so 0 shows that the negative size was taken as none,
                 // while a refused call would have left 50.
                 SetWindowPos(h.live, nullptr, 0, 0, -30, -30, SWP_NOMOVE | SWP_NOZORDER);
                 return width_of(h.live);
             },
             0},
            {"IsWindow / IsWindowVisible / IsWindowEnabled of garbage",
             [&] { return IsWindow(h.garbage) + IsWindowVisible(h.garbage) + IsWindowEnabled(h.garbage); }, 0},
            {"EnableWindow(destroyed)", [&] { return EnableWindow(h.dead, FALSE); }, 0},
            {"GetWindowRect(live, NULL)", [&] { return GetWindowRect(h.live, nullptr); }, 0},
            {"GetClientRect(destroyed)",
             [&] {
                 // Left unset on purpose: the call has to fail, and nothing reads the rectangle
                 // afterwards.
                 RECT rc;
                 return GetClientRect(h.dead, &rc);
             },
             0},
            {"ClientToScreen(live, NULL)", [&] { return ClientToScreen(h.live, nullptr); }, 0},
            {"ScreenToClient(destroyed)",
             [&] {
                 POINT p{};
                 return ScreenToClient(h.dead, &p);
             },
             0},
            {"ScreenToClient of the window's top-left is the client's (0, 0)",
             [] {
                 // A popup with no border or caption has its client area start at the window's own
                 // corner, so screen point (30, 40) has to become (0, 0).
                 HWND w = make(u"Probe", 30, 40, 20, 20);
                 POINT p{30, 40};
                 return ScreenToClient(w, &p) && p.x == 0 && p.y == 0;
             },
             1},
            {"SendMessageW(garbage)", [&] { return SendMessageW(h.garbage, WM_USER, 0, 0); }, 0},
            {"DefWindowProcW(destroyed)", [&] { return DefWindowProcW(h.dead, WM_NCACTIVATE, TRUE, 0); }, 0},
            {"DefWindowProcW WM_NCACTIVATE", [&] { return DefWindowProcW(h.live, WM_NCACTIVATE, TRUE, 0); }, TRUE},
            {"DefWindowProcW WM_MOUSEACTIVATE", [&] { return DefWindowProcW(h.live, WM_MOUSEACTIVATE, 0, 0); },
             MA_ACTIVATE},
            {"WM_SETTEXT with no text",
             [&] {
                 // The window was created with the text "probe", so a length of 0 shows that a
                 // null text clears it; an ignored message would leave 5.
                 SendMessageW(h.live, WM_SETTEXT, 0, 0);
                 return SendMessageW(h.live, WM_GETTEXTLENGTH, 0, 0);
             },
             0},
            {"WM_GETTEXT into no buffer",
             [&] {
                 // This text stays for the rows below: the short buffer receives its start, and
                 // the last row finds the window by it. The count of 10 claims room that the null
                 // buffer does not have.
                 SendMessageW(h.live, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"hello"));
                 return SendMessageW(h.live, WM_GETTEXT, 10, 0);
             },
             0},
            {"WM_GETTEXT into a buffer of 0",
             [&] {
                 // The marks show whether anything was written. Even a lone terminator would
                 // change b[0] and add 100, so a returned 0 is not enough to pass.
                 char16_t b[4] = {u'~', u'~', u'~', u'~'};
                 return SendMessageW(h.live, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(b)) + (b[0] == u'~' ? 0 : 100);
             },
             0},
            {"WM_GETTEXT into a buffer of 3 keeps 2 and the end",
             [&] {
                 // The count of 3 includes the terminator: "hello" becomes 'h', 'e' and 0, and the
                 // answer is 2. The fourth element must keep its mark, which proves that nothing
                 // was written past the count.
                 char16_t b[4] = {u'~', u'~', u'~', u'~'};
                 const LRESULT n = SendMessageW(h.live, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(b));
                 return n == 2 && b[0] == u'h' && b[1] == u'e' && b[2] == 0 && b[3] == u'~';
             },
             1},
            {"the text is found", [&] { return is(FindWindowW(u"Probe", u"hello"), h.live); }, 1},
        });
        return 0;
    });
}

TEST(HostileArguments, QueueAndTimers) {
    probe::Run r;
    r.program([] {
        Handles h;
        MSG m{};
        // The first three rows run with the quit from Handles still pending. They want -1 and not
        // 0, so the handle or the missing MSG has to be judged before the queue is looked at.
        check({
            {"GetMessageW(NULL)", [] { return GetMessageW(nullptr, nullptr, 0, 0); }, -1},
            {"GetMessageW(destroyed window)", [&] { return GetMessageW(&m, h.dead, 0, 0); }, -1},
            {"GetMessageW(garbage window)", [&] { return GetMessageW(&m, h.garbage, 0, 0); }, -1},
            {"a posted WM_QUIT is the quit",
             [&] {
                 // The quit that comes back must carry 4, not the 7 that is already pending from
                 // the window Handles destroyed.
                 PostMessageW(nullptr, WM_QUIT, 4, 0);
                 return GetMessageW(&m, nullptr, 0, 0) == 0 && m.wParam == 4;
             },
             1},
            {"a range from high to low takes no message, only the quit",
             [&] {
                 // The message is posted before the quit, yet the first GetMessageW has to pass it
                 // over, as no number is both at least WM_USER + 1 and at most WM_USER. A quit is
                 // not subject to the range, so it comes back as 0, and the second call, with no
                 // range, then finds WM_USER still waiting.
                 PostMessageW(h.live, WM_USER, 0, 0);
                 PostQuitMessage(3);
                 const BOOL got = GetMessageW(&m, nullptr, WM_USER + 1, WM_USER);
                 const BOOL next = GetMessageW(&m, nullptr, 0, 0);
                 return got == 0 && next == 1 && m.message == WM_USER;
             },
             1},
            {"PostMessageW(destroyed)", [&] { return PostMessageW(h.dead, WM_USER, 0, 0); }, 0},
            {"PostMessageW(garbage)", [&] { return PostMessageW(h.garbage, WM_USER, 0, 0); }, 0},
            {"TranslateMessage(NULL)", [] { return TranslateMessage(nullptr); }, 0},
            {"TranslateMessage of a key up",
             [&] {
                 // The answer tells that this was a key message, not that a character came of it,
                 // so a key up gives 1 as well.
                 MSG up{h.live, WM_KEYUP, 'A', 0, 0, {}};
                 return TranslateMessage(&up);
             },
             1},
            {"TranslateMessage of 'A' for a destroyed window queues nothing",
             [&] {
                 MSG down{h.dead, WM_KEYDOWN, 'A', 1, 0, {}};
                 TranslateMessage(&down);
                 // Serves as a probe of the queue: posted messages come before a quit, so a
                 // WM_CHAR queued by the line above would make GetMessageW answer 1. It also keeps
                 // that call from waiting on an empty queue. The rows before this one must have
                 // taken what they posted.
                 PostQuitMessage(0);
                 return GetMessageW(&m, nullptr, 0, 0);
             },
             0},
            {"DispatchMessageW(NULL)", [] { return DispatchMessageW(nullptr); }, 0},
            {"DispatchMessageW of a WM_TIMER naming a procedure no timer has",
             [&] {
                 // The window and identifier 1 match the timer Main set, but that timer has no
                 // procedure. The address in lParam is no code, so dispatching has to compare it
                 // with the known timers before calling it.
                 MSG t{h.live, WM_TIMER, 1, static_cast<LPARAM>(0x5A5A5A50), 0, {}};
                 return DispatchMessageW(&t);
             },
             0},
            {"SetTimer(destroyed)", [&] { return SetTimer(h.dead, 1, 10, nullptr); }, 0},
            {"SetTimer(garbage)", [&] { return SetTimer(h.garbage, 1, 10, nullptr); }, 0},
            {"SetTimer(NULL) gives an identifier", [] { return SetTimer(nullptr, 0, 10, nullptr); }, kNonZero},
            {"KillTimer(NULL) of it", [] { return KillTimer(nullptr, SetTimer(nullptr, 0, 10, nullptr)); }, 1},
            {"SetTimer with the longest period", [&] { return SetTimer(h.live, 9, UINT_MAX, nullptr); }, 9},
            {"KillTimer(destroyed)", [&] { return KillTimer(h.dead, 1); }, 0},
            {"KillTimer(garbage)", [&] { return KillTimer(h.garbage, 1); }, 0},
        });
        return 0;
    });
}

TEST(HostileArguments, PaintAndContexts) {
    probe::Run r;
    r.program([] {
        Handles h;
        PAINTSTRUCT ps{};
        // Its width is INT_MAX - INT_MIN, or 2^32 - 1, which no int holds. A width worked out
        // before the rectangle is clipped to the window would overflow, and UBSan would report
        // that.
        const RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        // The answers for a destroyed window differ from call to call, so they can't be made
        // uniform: InvalidateRect gives 0 and UpdateWindow gives 1. ReleaseDC gives 1 with a
        // destroyed window too, since the context passed with it is a real one obtained from
        // GetDC.
        check({
            {"GetDC(destroyed)", [&] { return is(GetDC(h.dead), nullptr); }, 1},
            {"GetDC(garbage)", [&] { return is(GetDC(h.garbage), nullptr); }, 1},
            {"GetDC(NULL) is the screen's, released", [] { return ReleaseDC(nullptr, GetDC(nullptr)); }, 1},
            {"ReleaseDC(live, NULL)", [&] { return ReleaseDC(h.live, nullptr); }, 0},
            {"ReleaseDC(live, garbage)", [&] { return ReleaseDC(h.live, reinterpret_cast<HDC>(h.garbage)); }, 0},
            {"ReleaseDC(live, a memory context)",
             [&] {
                 // A context from CreateCompatibleDC is ended by DeleteDC, so ReleaseDC has to
                 // refuse it and leave it whole. The answer is kept in a variable so that the
                 // context can still be deleted before the row returns.
                 HDC mem = CreateCompatibleDC(nullptr);
                 const int got = ReleaseDC(h.live, mem);
                 DeleteDC(mem);
                 return got;
             },
             0},
            {"ReleaseDC(destroyed, a context of the live window)", [&] { return ReleaseDC(h.dead, GetDC(h.live)); }, 1},
            {"InvalidateRect(destroyed)", [&] { return InvalidateRect(h.dead, nullptr, TRUE); }, 0},
            {"InvalidateRect(NULL)", [] { return InvalidateRect(nullptr, nullptr, FALSE); }, 1},
            {"InvalidateRect over the whole plane", [&] { return InvalidateRect(h.live, &huge, TRUE); }, 1},
            {"ValidateRect(garbage)", [&] { return ValidateRect(h.garbage, nullptr); }, 0},
            {"BeginPaint(live, NULL)", [&] { return is(BeginPaint(h.live, nullptr), nullptr); }, 1},
            {"BeginPaint(destroyed)", [&] { return is(BeginPaint(h.dead, &ps), nullptr); }, 1},
            {"EndPaint(live, NULL)", [&] { return EndPaint(h.live, nullptr); }, 0},
            {"UpdateWindow(destroyed), as recorded", [&] { return UpdateWindow(h.dead); }, 1},
            {"UpdateWindow(garbage)", [&] { return UpdateWindow(h.garbage); }, 1},
        });
        return 0;
    });
}

TEST(HostileArguments, Menus) {
    probe::Run r;
    r.program([] {
        Handles h;
        HMENU dead = CreatePopupMenu();
        DestroyMenu(dead);
        const auto garbage = reinterpret_cast<HMENU>(h.garbage);
        // Held in a variable, unlike the other tables, because the loop below adds to it. Its
        // lambdas refer to h, dead and garbage, which therefore have to live until check() has
        // run.
        std::vector<Row> rows = {
            {"AppendMenuW(NULL)", [] { return AppendMenuW(nullptr, MF_STRING, 1, u"x"); }, 0},
            {"AppendMenuW(destroyed)", [&] { return AppendMenuW(dead, MF_STRING, 1, u"x"); }, 0},
            {"AppendMenuW(garbage)", [&] { return AppendMenuW(garbage, MF_STRING, 1, u"x"); }, 0},
            {"AppendMenuW of a string item with no text",
             [] { return AppendMenuW(CreatePopupMenu(), MF_STRING, 1, nullptr); }, 1},
            {"a garbage submenu is taken, and passed over when its menu goes",
             [&] {
                 // Packs two answers into one number: the tens are AppendMenuW's and the units
                 // DestroyMenu's, so 11 means both succeeded and 10 or 1 shows which one failed.
                 HMENU m = CreatePopupMenu();
                 return AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(garbage), u"x") * 10 + DestroyMenu(m);
             },
             11},
            {"a menu in itself goes once",
             [] {
                 // Destroying follows submenus, so a menu that holds itself would send it round
                 // without end, or free the menu twice, unless it notices what is already going.
                 HMENU m = CreatePopupMenu();
                 return AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"x") * 10 + DestroyMenu(m);
             },
             11},
            {"a submenu goes with its menu",
             [] {
                 HMENU outer = CreatePopupMenu(), inner = CreatePopupMenu();
                 AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"more");
                 // Attaches the same submenu a second time, so destroying outer meets inner twice
                 // and must free it once. The wanted 10 reads as outer destroyed and inner already
                 // gone.
                 AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"again");
                 return DestroyMenu(outer) * 10 + DestroyMenu(inner);
             },
             10},
            {"DestroyMenu(NULL)", [] { return DestroyMenu(nullptr); }, 0},
            {"DestroyMenu(garbage)", [&] { return DestroyMenu(garbage); }, 0},
            {"TrackPopupMenuEx(NULL)", [&] { return TrackPopupMenuEx(nullptr, TPM_RETURNCMD, 0, 0, h.live, nullptr); },
             0},
            {"TrackPopupMenuEx(destroyed menu)",
             [&] { return TrackPopupMenuEx(dead, TPM_RETURNCMD, 0, 0, h.live, nullptr); }, 0},
            {"TrackPopupMenuEx(garbage menu)", [&] { return TrackPopupMenuEx(garbage, 0, 0, 0, h.live, nullptr); }, 0},
            {"TrackPopupMenuEx with no owner",
             [] {
                 HMENU m = CreatePopupMenu();
                 // Without an item the row would prove little, since an empty menu gives 0 as
                 // well. With one, the 0 has to come from the missing owner.
                 AppendMenuW(m, MF_STRING, 1, u"x");
                 return TrackPopupMenuEx(m, TPM_RETURNCMD, 0, 0, nullptr, nullptr);
             },
             0},
            {"TrackPopupMenuEx with a destroyed owner",
             [&] {
                 HMENU m = CreatePopupMenu();
                 AppendMenuW(m, MF_STRING, 1, u"x");
                 return TrackPopupMenuEx(m, TPM_RETURNCMD, 0, 0, h.dead, nullptr);
             },
             0},
            {"TrackPopupMenuEx of an empty menu, every flag",
             [&] { return TrackPopupMenuEx(CreatePopupMenu(), ~0u, INT_MIN, INT_MAX, h.live, nullptr); }, 0},
        };
        // Every flag bit on its own, with a text that is not one where the
        // flag says so: bitmaps and owner-drawn items are refused unread.
        for (int bit = 0; bit < 32; ++bit) {
            // Shifts an unsigned 1, as bit 31 would not fit a signed int. Some bits name a kind of
            // item: bit 2 is 0x4, MF_BITMAP, and bit 4 is 0x10, MF_POPUP, where the 7 passed below
            // stands for a submenu and is taken although it is none.
            const UINT flag = 1u << bit;
            const bool refused = flag == MF_BITMAP || flag == MF_OWNERDRAW;
            // Static because each row keeps only a pointer, and check() reads the names after the
            // loop has ended. Every bit has its own slot, so no name overwrites another; the
            // longest, ending in 0x80000000, takes 28 of the 40 characters with its terminator.
            static char names[32][40];
            snprintf(names[bit], sizeof names[bit], "AppendMenuW flag %#x", flag);
            rows.push_back({names[bit],
                            [flag] {
                                // The flag is captured by value, as the loop's variable is gone
                                // when the row runs. The two refused kinds get an address that
                                // can't be read, so looking at the text before refusing would
                                // crash instead of passing unnoticed.
                                const auto text = (flag == MF_BITMAP || flag == MF_OWNERDRAW)
                                                      ? reinterpret_cast<LPCWSTR>(uintptr_t{0x5A5A5A50})
                                                      : u"item";
                                return AppendMenuW(CreatePopupMenu(), flag, 7, text);
                            },
                            refused ? 0 : 1});
        }
        check(rows);
        return 0;
    });
}

TEST(HostileArguments, BoxesAndMetrics) {
    probe::Run r;
    r.program([] {
        Handles h;
        // The last row works out what it wants from SM_CYCAPTION while the table is built, so it
        // follows a change of the caption's height; the 320 and the 240 above it are fixed to the
        // screen's size.
        check({
            {"MessageBoxW owned by a destroyed window", [&] { return MessageBoxW(h.dead, u"t", u"c", MB_OK); }, 0},
            {"MessageBoxW owned by garbage", [&] { return MessageBoxW(h.garbage, u"t", u"c", MB_OK); }, 0},
            {"MessageBoxW of a type the handheld has not", [] { return MessageBoxW(nullptr, u"t", u"c", 6); }, 0},
            {"MessageBoxW of type 15", [] { return MessageBoxW(nullptr, nullptr, nullptr, MB_TYPEMASK); }, 0},
            {"GetSystemMetrics(-1)", [] { return GetSystemMetrics(-1); }, 0},
            {"GetSystemMetrics(100)", [] { return GetSystemMetrics(100); }, 0},
            {"GetSystemMetrics(INT_MIN)", [] { return GetSystemMetrics(INT_MIN); }, 0},
            {"GetSystemMetrics(INT_MAX)", [] { return GetSystemMetrics(INT_MAX); }, 0},
            {"SM_CXEDGE: the edge the layer draws", [] { return GetSystemMetrics(SM_CXEDGE); }, 2},
            {"SM_CXFULLSCREEN: the screen's width", [] { return GetSystemMetrics(SM_CXFULLSCREEN); }, 240},
            {"SM_CYFULLSCREEN: the screen less a caption", [] { return GetSystemMetrics(SM_CYFULLSCREEN); },
             320 - GetSystemMetrics(SM_CYCAPTION)},
        });
        return 0;
    });
}
