// DefWindowProcW: what a window does with a message its procedure leaves
// alone.

#include <algorithm>

#include <windows.h>

#include "user.h"

using namespace plat;

namespace {

// What WM_SIZE says of a window's state.
WPARAM size_kind(const Window &w) {
    if (w.show_state == Window::kMinimized) return 1;  // SIZE_MINIMIZED
    if (w.show_state == Window::kMaximized) return 2;  // SIZE_MAXIMIZED
    return SIZE_RESTORED;
}

// The window's text, as much as fits with its terminator; the count copied.
LRESULT copy_text(const Window &w, WPARAM room, LPARAM to) {
    auto *out = reinterpret_cast<char16_t *>(to);
    if (!out || room == 0) return 0;
    const size_t n = std::min<size_t>(w.title.size(), room - 1);
    std::copy_n(w.title.data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace

namespace plat {

LRESULT hit_test(const Window &w, Point screen) {
    if (!w.rect.contains(screen)) return HTNOWHERE;
    const Point o = screen_client_origin(w);
    // The point is already known to be inside the window, so whatever misses the client area is on
    // the edge.
    return w.client_rect().contains({screen.x - o.x, screen.y - o.y}) ? HTCLIENT : HTBORDER;
}

}  // namespace plat

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window *w = Context::current().windows().find(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE:
    case WM_NCACTIVATE: return TRUE;
    case WM_NCCALCSIZE: {
        // The client area is the window less its edge, on every side.
        RECT *r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS *>(lParam)->rgrc[0] : reinterpret_cast<RECT *>(lParam);
        const int e = w->edge();
        if (r) *r = {r->left + e, r->top + e, r->right - e, r->bottom - e};
        return 0;
    }
    case WM_NCHITTEST: return hit_test(*w, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_NCPAINT: draw_frame(*w); return 0;
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS *p = reinterpret_cast<const WINDOWPOS *>(lParam);
        if (!p) return 0;
        if (!(p->flags & kSwpNoClientMove)) SendMessageW(hWnd, WM_MOVE, 0, point_lparam(screen_client_origin(*w)));
        if (!(w = Context::current().windows().find(hWnd))) return 0;
        if (!(p->flags & kSwpNoClientSize)) {
            const Rect client = w->client_rect();
            SendMessageW(hWnd, WM_SIZE, size_kind(*w), MAKELPARAM(client.width(), client.height()));
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        if (!w->cls->background) return 0;
        const Rect r = w->client_rect();
        const RECT client{r.left, r.top, r.right, r.bottom};
        return FillRect(reinterpret_cast<HDC>(wParam), &client, w->cls->background) ? 1 : 0;
    }
    case WM_QUERYENDSESSION: return TRUE;  // a window that does not object lets the session end
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SETTEXT: {
        const auto *text = reinterpret_cast<const char16_t *>(lParam);
        w->title = text ? text : u"";
        return TRUE;
    }
    case WM_GETTEXT: return copy_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->title.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    default: return 0;
    }
}
