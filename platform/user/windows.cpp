// Top-level windows: creation, destruction, enabling, lookup and the
// conversions between screen and client coordinates.

#include <algorithm>

#include <windows.h>

#include "crt/wstr.h"
#include "gdi/drawable.h"
#include "user.h"

using namespace plat;

namespace {

Context &ctx() { return Context::current(); }

// Titles, like class names, are found whatever their case.
bool same_text(const std::u16string &a, LPCWSTR b) { return same_ignoring_case(a, b); }

bool class_matches(const Window &w, LPCWSTR cls) {
    if (!cls) return true;
    const WindowClass *found = Context::current().windows().find_class(cls);
    return found && found == w.cls;
}

}  // namespace

namespace plat {

LRESULT send_message(Window &w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (w.foreign || !w.cls || !w.cls->proc) return 0;
    return w.cls->proc(w.handle, msg, wParam, lParam);
}

LPARAM point_lparam(Point p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

Point screen_client_origin(const Window &w) {
    return {w.rect.left + w.client_origin().x, w.rect.top + w.client_origin().y};
}

}  // namespace plat

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
    Context &c = ctx();
    if (!lpClassName) return nullptr;
    const WindowClass *cls = c.windows().find_class(lpClassName);
    if (!cls) return nullptr;
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (nWidth == CW_USEDEFAULT) nWidth = 100, nHeight = 100;
    nWidth = std::clamp(nWidth, 0, 16384);
    nHeight = std::clamp(nHeight, 0, 16384);

    Window &w = c.windows().add();
    HWND handle = w.handle;
    w.cls = cls;
    w.title = lpWindowName ? lpWindowName : u"";
    w.style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    w.ex_style = dwExStyle;
    w.rect = Rect::of({x, y}, {nWidth, nHeight});
    w.topmost = (dwExStyle & WS_EX_TOPMOST) != 0;
    w.scale = cls->device_pixels ? std::max(1, c.driver().scale()) : 1;
    w.surface = w.make_surface();
    draw_frame(w);
    w.native = c.driver().create_window(
        {cls->name, w.title, w.rect, w.topmost, (dwExStyle & WS_EX_NOACTIVATE) == 0, w.scale > 1, cls->popup});
    if (w.native == 0) {
        c.windows().remove(handle);
        return nullptr;
    }

    CREATESTRUCTW cs{lpParam,      hInstance,    hMenu, hWndParent,          nHeight,    nWidth, y,
                     x,            static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    const LPARAM create = reinterpret_cast<LPARAM>(&cs);
    // The procedure may destroy the window at any of these steps.
    auto alive = [&] { return c.windows().find(handle); };
    // A window refused by its own procedure gets only WM_NCDESTROY: it was
    // never made, so there is nothing for WM_DESTROY to take apart.
    auto refuse = [&]() -> HWND {
        if (Window *still = alive()) {
            c.timers().kill_all(handle);
            delete_window_dcs(handle);
            send_message(*still, WM_NCDESTROY, 0, 0);
            c.driver().destroy_window(still->native);
            c.windows().remove(handle);
        }
        return nullptr;
    };
    if (send_message(w, WM_NCCREATE, 0, create) == 0) return refuse();
    RECT outer{x, y, x + nWidth, y + nHeight};
    if (Window *made = alive()) send_message(*made, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&outer));
    if (!alive() || send_message(*alive(), WM_CREATE, 0, create) == -1) return refuse();
    if (Window *made = alive()) {
        const Rect client = made->client_rect();
        send_message(*made, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
    }
    if (Window *made = alive()) send_message(*made, WM_MOVE, 0, point_lparam(screen_client_origin(*made)));
    if (alive() && (dwStyle & WS_VISIBLE)) ShowWindow(handle, SW_SHOW);
    return alive() ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w || w->foreign) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Hidden first, with the messages of any hiding.
    if (w->visible)
        place_window(c, hWnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (!(w = c.windows().find(hWnd))) return TRUE;
    send_message(*w, WM_DESTROY, 0, 0);
    c.timers().kill_all(hWnd);
    delete_window_dcs(hWnd);
    if ((w = c.windows().find(hWnd))) {
        c.driver().destroy_window(w->native);
        send_message(*w, WM_NCDESTROY, 0, 0);
    }
    c.windows().remove(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    return (!w->foreign || c.driver().foreign_exists(w->foreign_id)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window *w = ctx().windows().find(hWnd);
    return (w && !w->foreign && w->visible) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign || !lpRect) return FALSE;
    *lpRect = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign || !lpRect) return FALSE;
    const Rect r = w->client_rect();
    *lpRect = {r.left, r.top, r.right, r.bottom};
    return TRUE;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    Context &c = ctx();
    for (HWND h : c.windows().handles()) {
        Window *w = c.windows().find(h);
        if (w->foreign || w->destroying || !class_matches(*w, lpClassName)) continue;
        if (lpWindowName && !same_text(w->title, lpWindowName)) continue;
        return h;
    }
    // Other programs' windows: an empty class name asks the driver for any class.
    const std::u16string title = lpWindowName ? lpWindowName : u"";
    auto id = c.driver().find_foreign(lpClassName ? lpClassName : u"", lpWindowName ? &title : nullptr);
    if (!id) return nullptr;
    if (Window *known = c.windows().find_foreign(*id)) return known->handle;
    Window &w = c.windows().add();
    w.foreign = true;
    w.foreign_id = *id;
    return w.handle;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign) return FALSE;
    const bool was_disabled = w->disabled;
    if (was_disabled == !bEnable) return was_disabled ? TRUE : FALSE;
    w->disabled = !bEnable;
    send_message(*w, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window *w = ctx().windows().find(hWnd);
    return (w && !w->foreign && !w->disabled) ? TRUE : FALSE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign || !lpPoint) return FALSE;
    lpPoint->x += w->rect.left + w->client_origin().x;
    lpPoint->y += w->rect.top + w->client_origin().y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign || !lpPoint) return FALSE;
    lpPoint->x -= w->rect.left + w->client_origin().x;
    lpPoint->y -= w->rect.top + w->client_origin().y;
    return TRUE;
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window *w = ctx().windows().find(hWnd);
    return w ? send_message(*w, Msg, wParam, lParam) : 0;
}
