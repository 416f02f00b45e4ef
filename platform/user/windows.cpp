// Top-level windows: creation, destruction, placement, visibility, lookup
// and the default window procedure.

#include <algorithm>

#include <windows.h>

#include "user/user.h"

using namespace plat;

namespace {

Context &ctx() { return Context::current(); }

ZPlace placement(HWND after) {
    if (after == HWND_TOPMOST) return ZPlace::TopMost;
    if (after == HWND_NOTOPMOST) return ZPlace::NoTopMost;
    if (after == HWND_BOTTOM) return ZPlace::Bottom;
    return ZPlace::Top;
}

bool same_text(const std::u16string &a, LPCWSTR b) { return a == std::u16string_view(b); }

bool class_matches(const Window &w, LPCWSTR cls) {
    if (!cls) return true;
    const WindowClass *found = Context::current().windows().find_class(cls);
    return found && found == w.cls;
}

// Shows or hides one of our windows; returns whether it was visible before.
bool set_visible(Context &c, Window &w, bool visible) {
    const bool was = w.visible;
    if (was == visible) return was;
    w.visible = visible;
    c.driver().show_window(w.native, visible);
    if (visible) {
        // Windows keep no pixels while hidden: showing asks for a full repaint.
        w.shown_serial = ++c.windows().show_counter;
        draw_frame(w);
        w.unpresented = w.surface.bounds();
        invalidate(w, w.client_rect(), true);
    }
    c.observer().window_visibility(w.handle, visible);
    return was;
}

}  // namespace

namespace plat {

LRESULT send_message(Window &w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (w.foreign || !w.cls || !w.cls->proc) return 0;
    return w.cls->proc(w.handle, msg, wParam, lParam);
}

LPARAM point_lparam(Point p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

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
    w.surface = Surface(nWidth, nHeight);
    draw_frame(w);
    w.native = c.driver().create_window(
        {cls->name, w.title, w.rect, w.topmost, (dwExStyle & WS_EX_NOACTIVATE) == 0, cls->popup});
    if (w.native == 0) {
        c.windows().remove(handle);
        return nullptr;
    }

    CREATESTRUCTW cs{lpParam,      hInstance,    hMenu, hWndParent,          nHeight,    nWidth, y,
                     x,            static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    if (send_message(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (Window *still = c.windows().find(handle); still && (dwStyle & WS_VISIBLE)) set_visible(c, *still, true);
    return c.windows().find(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w || w->foreign) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    if (w->visible) set_visible(c, *w, false);
    send_message(*w, WM_DESTROY, 0, 0);
    c.timers().kill_all(hWnd);
    for (HDC dc : c.gdi().contexts_of(hWnd)) DeleteDC(dc);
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

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    const bool visible = nCmdShow != SW_HIDE;
    if (w->foreign) {
        c.driver().show_foreign(w->foreign_id, visible);
        return TRUE;
    }
    return set_visible(c, *w, visible) ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    const bool restack = !(uFlags & SWP_NOZORDER);
    const ZPlace place = placement(hWndInsertAfter);

    if (w->foreign) {
        if (restack) c.driver().restack_foreign(w->foreign_id, place);
        if (uFlags & SWP_HIDEWINDOW) c.driver().show_foreign(w->foreign_id, false);
        if (uFlags & SWP_SHOWWINDOW) c.driver().show_foreign(w->foreign_id, true);
        return TRUE;
    }

    Rect next = w->rect;
    if (!(uFlags & SWP_NOMOVE)) next = Rect::of({X, Y}, {next.width(), next.height()});
    if (!(uFlags & SWP_NOSIZE)) next = Rect::of(next.origin(), {std::clamp(cx, 0, 16384), std::clamp(cy, 0, 16384)});
    if (next != w->rect) {
        const bool resized = next.width() != w->rect.width() || next.height() != w->rect.height();
        w->rect = next;
        if (resized) {
            w->surface = Surface(next.width(), next.height());
            draw_frame(*w);
            w->unpresented = w->surface.bounds();
            invalidate(*w, w->client_rect(), true);
        }
        c.driver().move_window(w->native, next);
        c.observer().window_moved(w->handle);
    }
    if (restack) {
        if (place == ZPlace::TopMost) w->topmost = true;
        if (place == ZPlace::NoTopMost) w->topmost = false;
        c.driver().restack_window(w->native, place);
    }
    if (uFlags & SWP_HIDEWINDOW) set_visible(c, *w, false);
    if (uFlags & SWP_SHOWWINDOW) set_visible(c, *w, true);
    return TRUE;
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
    if (!lpClassName) return nullptr;
    const std::u16string title = lpWindowName ? lpWindowName : u"";
    auto id = c.driver().find_foreign(lpClassName, lpWindowName ? &title : nullptr);
    if (!id) return nullptr;
    if (Window *known = c.windows().find_foreign(*id)) return known->handle;
    Window &w = c.windows().add();
    w.foreign = true;
    w.foreign_id = *id;
    return w.handle;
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

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    Window *w = ctx().windows().find(hWnd);
    if (!w || w->foreign) return 0;
    switch (Msg) {
    case WM_ERASEBKGND: {
        if (!w->cls->background) return 0;
        const Rect r = w->client_rect();
        const RECT client{r.left, r.top, r.right, r.bottom};
        return FillRect(reinterpret_cast<HDC>(wParam), &client, w->cls->background) ? 1 : 0;
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    default: return 0;
    }
}
