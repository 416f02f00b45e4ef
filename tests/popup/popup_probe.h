// A small program on the virtual device that opens the layer's menus and
// boxes when told, and writes down what its window gets meanwhile and how
// deep in modal loops it got it. Its window fills the screen in one colour,
// so whatever a popup covered shows in a screenshot.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "box/box_state.h"
#include "harness/session.h"
#include "menu/menu_state.h"

namespace popup_probe {

constexpr UINT kOpenMenu = WM_USER + 1;  // wParam: TPM_ flags, lParam: screen point
constexpr UINT kOpenBox = WM_USER + 2;   // opens `box`
constexpr COLORREF kBackground = RGB(0x33, 0x66, 0x99);

// The probe's menu.
enum : UINT_PTR { kAlpha = 11, kBeta = 12, kGamma = 13, kOff = 14 };
inline const std::vector<std::u16string> kItemTexts = {u"Alpha", u"Beta", u"-", u"Gamma", u"Off"};

struct Seen {
    UINT message;
    int depth;
    WPARAM wParam;
};

struct BoxArgs {
    const WCHAR *text = u"Hello";
    const WCHAR *caption = u"Probe";
    UINT type = MB_ICONINFORMATION | MB_TOPMOST;
    bool owned = false;  // the probe's window owns the box
};

inline std::vector<Seen> seen;
inline std::vector<int> results;  // what each menu or box call returned
inline int depth = 0;
inline HWND window = nullptr;
inline HMENU menu = nullptr;
inline BoxArgs box;
inline bool tap_opens_menu = false;  // a tap on the probe opens its menu there
inline bool raise_on_tick = false;   // the probe raises itself on every tick, as the gauge does
inline bool menu_on_tick = false;    // ... or tries to open a second menu

inline int open_menu_at(UINT flags, int x, int y) {
    ++depth;
    const int r = TrackPopupMenuEx(menu, flags, x, y, window, nullptr);
    --depth;
    results.push_back(r);
    return r;
}

inline LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT:
    case WM_TIMER:
    case WM_COMMAND:
    case WM_LBUTTONUP:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_ACTIVATE:
    case WM_ENABLE: seen.push_back({m, depth, wp}); break;
    }
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_TIMER:
        if (raise_on_tick) SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (menu_on_tick) open_menu_at(TPM_RETURNCMD, 10, 10);
        return 0;
    case kOpenMenu:
        open_menu_at(static_cast<UINT>(wp), static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return 0;
    case kOpenBox:
        ++depth;
        results.push_back(MessageBoxW(box.owned ? h : nullptr, box.text, box.caption, box.type));
        --depth;
        return 0;
    case WM_LBUTTONUP:
        if (tap_opens_menu) {
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(h, &p);
            open_menu_at(TPM_RETURNCMD, p.x, p.y);
        }
        return 0;
    case WM_DESTROY:
        DestroyMenu(menu);
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

inline int WINAPI Main(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = CreateSolidBrush(kBackground);
    wc.lpszClassName = u"PopupProbe";
    if (!RegisterClassW(&wc)) return 1;
    window = CreateWindowExW(0, u"PopupProbe", u"probe", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kAlpha, u"Alpha");
    AppendMenuW(menu, MF_STRING, kBeta, u"Beta");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kGamma, u"Gamma");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kOff, u"Off");
    ShowWindow(window, show);
    SetTimer(window, 1, 1000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// What the layer told its observer.
struct Watcher final : plat::Observer {
    void menu_opened(const std::vector<std::u16string> &items) override { opened.push_back(items); }
    void menu_closed(int chosen) override { closed.push_back(chosen); }
    void box_opened(const std::u16string &caption, const std::u16string &text) override {
        boxes.push_back({caption, text});
    }
    void box_closed(const std::u16string &caption) override { boxes_closed.push_back(caption); }
    std::vector<std::vector<std::u16string>> opened;
    std::vector<int> closed;
    std::vector<std::pair<std::u16string, std::u16string>> boxes;
    std::vector<std::u16string> boxes_closed;
};

inline plat::Point centre(const plat::Rect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The probe started on a fresh 240 x 320 device with no shell indicator,
// its popups drawn at `popup_scale120` / 120 device pixels a pixel.
struct Probe {
    explicit Probe(int popup_scale120 = 120) : session({{240, 320}, false, popup_scale120}, &Main) {
        seen.clear();
        results.clear();
        depth = 0;
        box = BoxArgs{};
        tap_opens_menu = raise_on_tick = menu_on_tick = false;
        session.set_observer(&watcher);
        session.start();
        seen.clear();
    }

    void open_menu(UINT flags, plat::Point at) {
        session.with_program([&] { return PostMessageW(window, kOpenMenu, flags, MAKELPARAM(at.x, at.y)); });
        session.settle();
    }
    void open_box(const BoxArgs &args = {}) {
        box = args;
        session.with_program([&] { return PostMessageW(window, kOpenBox, 0, 0); });
        session.settle();
    }
    std::optional<plat::MenuView> menu() { return plat::open_menu(session.context()); }
    std::optional<plat::BoxView> box_view() { return plat::open_box(session.context()); }
    // The wParams of one message, in order, at any depth.
    std::vector<WPARAM> params_of(UINT message) const {
        std::vector<WPARAM> out;
        for (const Seen &s : seen)
            if (s.message == message) out.push_back(s.wParam);
        return out;
    }
    int count(UINT message, int at_depth) const {
        int n = 0;
        for (const Seen &s : seen) n += (s.message == message && s.depth == at_depth) ? 1 : 0;
        return n;
    }
    // Windows of a class on the screen now.
    int windows_of(const std::u16string &class_name) {
        int n = 0;
        for (const auto *w : session.device().stacking()) n += w->class_name == class_name ? 1 : 0;
        return n;
    }

    Watcher watcher;  // before the session: it outlives the program
    plat::headless::Session session;
};

}  // namespace popup_probe
