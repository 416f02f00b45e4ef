// A small program on the virtual device that writes down every message its
// window gets, and how deep in nested message loops it got it.
#pragma once

#include <utility>
#include <vector>

#include <windows.h>

#include "harness/session.h"

namespace probe {

struct Seen {
    UINT message;
    int depth;
    friend bool operator==(const Seen &, const Seen &) = default;
};

inline std::vector<Seen> seen;
inline int depth = 0;
inline bool nest_on_tap = false;
inline HWND window = nullptr;
constexpr UINT kLeaveNest = WM_USER + 1;

inline bool interesting(UINT m) {
    switch (m) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_USER:
    case WM_KEYDOWN:
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP: return true;
    default: return false;
    }
}

inline LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (interesting(m)) seen.push_back({m, depth});
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
        if (nest_on_tap) {
            // A modal loop of its own, as a menu or a message box runs.
            ++depth;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kLeaveNest) DispatchMessageW(&msg);
            --depth;
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(7); return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

inline int WINAPI Main(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"Probe";
    if (!RegisterClassW(&wc)) return 1;
    window = CreateWindowExW(0, u"Probe", u"probe", WS_POPUP, 10, 10, 50, 40, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    SetTimer(window, 1, 1000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// The probe started on a fresh device, with what it saw so far forgotten.
struct Run {
    Run() : session({}, &Main) {
        seen.clear();
        depth = 0;
        nest_on_tap = false;
        session.start();
        seen.clear();
    }
    template <typename F>
    auto program(F &&f) {
        return session.with_program(std::forward<F>(f));
    }
    plat::headless::Session session;
};

}  // namespace probe
