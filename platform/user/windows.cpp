// Top-level windows: creation, destruction, enabling, lookup and the
// conversions between screen and client coordinates.

#include <algorithm>
#include <utility>
#include <vector>

#include <windows.h>

#include "crt/wstr.h"
#include "gdi/drawable.h"
#include "user.h"

using namespace plat;

namespace {

Context &ctx() { return Context::current(); }

bool class_matches(const Window &w, LPCWSTR cls) {
    if (!cls) return true;
    const WindowClass *found = Context::current().windows().find_class_arg(cls);
    return found && found == w.cls;
}

}  // namespace

namespace plat {

LRESULT send_message(Window &w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A window without a class or procedure answers 0, the same as SendMessageW gives for an
    // unknown handle.
    if (!w.cls || !w.cls->proc) return 0;
    return w.cls->proc(w.handle, msg, wParam, lParam);
}

// Each coordinate keeps its low 16 bits: (-5, 20) packs to 0x0014FFFB. A receiver has to read the
// halves as signed to get -5 back.
LPARAM point_lparam(Point p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

Point screen_client_origin(const Window &w) {
    return {w.rect.left + w.client_origin().x, w.rect.top + w.client_origin().y};
}

}  // namespace plat

namespace {

// The record and its native window, before the procedure hears of them;
// null when either cannot be made.
Window *make_window(Context &c, const WindowClass &cls, const CREATESTRUCTW &cs) {
    Window *w = c.windows().add();
    if (!w) return nullptr;
    w->cls = &cls;
    w->title = cs.lpszName ? cs.lpszName : u"";
    w->style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_VISIBLE);
    w->ex_style = cs.dwExStyle;
    w->rect = Rect::of({cs.x, cs.y}, {cs.cx, cs.cy});
    w->owner = cs.hwndParent;
    w->created_serial = ++c.windows().create_counter;
    w->topmost = (cs.dwExStyle & WS_EX_TOPMOST) != 0;
    if (cls.device_pixels)
        w->scale.n120 = std::clamp(c.driver().scale120(), DeviceScale::kWhole, kMaxScale * DeviceScale::kWhole);
    w->surface = w->make_surface();
    draw_frame(*w);
    w->native =
        c.driver().create_window({cls.name, w->title, w->native_rect(), w->topmost,
                                  (cs.dwExStyle & WS_EX_NOACTIVATE) == 0, w->scale != DeviceScale{}, cls.popup});
    if (w->native == 0) {
        c.windows().remove(w->handle);
        return nullptr;
    }
    return w;
}

// A window refused by its own procedure gets only WM_NCDESTROY: it was
// never made, so there is nothing for WM_DESTROY to take apart.
HWND refuse(Context &c, HWND handle) {
    if (Window *still = c.windows().find(handle)) {
        c.timers().kill_all(handle);
        delete_window_dcs(handle);
        send_message(*still, WM_NCDESTROY, 0, 0);
        if ((still = c.windows().find(handle))) c.driver().destroy_window(still->native);
        forget_window(c, handle);
    }
    return nullptr;
}

// The messages of creation in the desktop's order; the procedure may
// destroy the window at any of them.
HWND announce(Context &c, HWND handle, CREATESTRUCTW &cs) {
    const LPARAM create = reinterpret_cast<LPARAM>(&cs);
    // Looks the handle up afresh on each use, since a Window pointer from before a message may
    // dangle once the procedure has run.
    auto alive = [&] { return c.windows().find(handle); };
    if (send_message(*alive(), WM_NCCREATE, 0, create) == 0) return refuse(c, handle);
    RECT outer{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    if (Window *w = alive()) send_message(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&outer));
    // This also catches a window destroyed during the earlier messages: refuse() finds no record
    // and just returns null. WM_CREATE refuses with -1, whereas WM_NCCREATE refuses with 0.
    if (!alive() || send_message(*alive(), WM_CREATE, 0, create) == -1) return refuse(c, handle);
    if (Window *w = alive()) {
        const Rect client = w->client_rect();
        send_message(*w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
    }
    if (Window *w = alive()) send_message(*w, WM_MOVE, 0, point_lparam(screen_client_origin(*w)));
    if (alive() && (cs.style & WS_VISIBLE)) ShowWindow(handle, SW_SHOW);
    // A procedure that destroyed its window along the way makes the creation fail, even if it
    // refused no message.
    return alive() ? handle : nullptr;
}

}  // namespace

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
    Context &c = ctx();
    const WindowClass *cls = c.windows().find_class_arg(lpClassName);
    if (!cls) return nullptr;
    // An owner must be a window; another program's may own ours, but only
    // ours are destroyed with theirs.
    if (hWndParent && !IsWindow(hWndParent)) return nullptr;
    if (!c.windows().find(hWndParent)) hWndParent = nullptr;
    // A popup left to the system's defaults opens at the corner with no size.
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (nWidth == CW_USEDEFAULT) nWidth = 0, nHeight = 0;
    nWidth = fitting(nWidth, x);
    nHeight = fitting(nHeight, y);
    CREATESTRUCTW cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
                     lpWindowName, lpClassName, dwExStyle};
    const Window *w = make_window(c, *cls, cs);
    return w ? announce(c, w->handle, cs) : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Context &c = ctx();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Hidden first, with the messages of any hiding; the activation moves on.
    if (w->visible)
        place_window(c, hWnd, HWND_TOP, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    else activate_next(c, hWnd);
    // The windows it owns go before it, the newest first, each told.
    std::vector<std::pair<uint64_t, HWND>> owned;
    c.windows().each([&](Window &o) {
        if (o.owner == hWnd) owned.emplace_back(o.created_serial, o.handle);
    });
    std::sort(owned.rbegin(), owned.rend());
    for (const auto &[serial, h] : owned) DestroyWindow(h);
    if (!(w = c.windows().find(hWnd))) return TRUE;
    send_message(*w, WM_DESTROY, 0, 0);
    c.timers().kill_all(hWnd);
    delete_window_dcs(hWnd);
    if ((w = c.windows().find(hWnd))) {
        c.driver().destroy_window(w->native);
        send_message(*w, WM_NCDESTROY, 0, 0);
    }
    forget_window(c, hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    Context &c = ctx();
    if (c.windows().find(hWnd)) return TRUE;
    const ForeignWindow *f = c.windows().find_foreign(hWnd);
    // Having a handle for another program's window does not mean it still exists, so the driver is
    // asked each time.
    return (f && c.driver().foreign_exists(f->id)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window *w = ctx().windows().find(hWnd);
    return (w && w->visible) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || !lpRect) return FALSE;
    *lpRect = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || !lpRect) return FALSE;
    const Rect r = w->client_rect();
    *lpRect = {r.left, r.top, r.right, r.bottom};
    return TRUE;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    Context &c = ctx();
    // An empty class name is no class: only a null one means any.
    if (lpClassName && !is_atom_arg(lpClassName) && !lpClassName[0]) return nullptr;
    for (HWND h : c.windows().handles()) {
        Window *w = c.windows().find(h);
        // A window being destroyed is found until it is gone, as on the desktop.
        if (!class_matches(*w, lpClassName)) continue;
        // Titles, like class names, are found whatever their case.
        if (lpWindowName && !same_ignoring_case(w->title, lpWindowName)) continue;
        return h;
    }
    // Other programs' windows: a null class name asks the driver for any
    // class (an empty name on the seam); an atom names only a class of ours.
    if (lpClassName && is_atom_arg(lpClassName)) return nullptr;
    const std::u16string title = lpWindowName ? lpWindowName : u"";
    auto id = c.driver().find_foreign(lpClassName ? lpClassName : u"", lpWindowName ? &title : nullptr);
    return id ? c.windows().foreign_handle(*id) : nullptr;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window *w = ctx().windows().find(hWnd);
    if (!w) return FALSE;
    const bool was_disabled = w->disabled;
    // Disabled again, it is told again to give up any capture, as recorded.
    if (was_disabled && !bEnable) send_message(*w, WM_CANCELMODE, 0, 0);
    if (was_disabled == !bEnable) return was_disabled ? TRUE : FALSE;
    w->disabled = !bEnable;
    if (!bEnable) {
        // A window disabled gives up any capture and the focus first.
        send_message(*w, WM_CANCELMODE, 0, 0);
        if (ctx().windows().focus == hWnd) set_focus(ctx(), nullptr);
        if (!(w = ctx().windows().find(hWnd))) return FALSE;
    }
    send_message(*w, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window *w = ctx().windows().find(hWnd);
    return (w && !w->disabled) ? TRUE : FALSE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || !lpPoint) return FALSE;
    // With the window's left edge at 100 and a client origin of 2, client x 5 becomes 107.
    // ScreenToClient subtracts the same sum, so the two undo each other.
    lpPoint->x += w->rect.left + w->client_origin().x;
    lpPoint->y += w->rect.top + w->client_origin().y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window *w = ctx().windows().find(hWnd);
    if (!w || !lpPoint) return FALSE;
    lpPoint->x -= w->rect.left + w->client_origin().x;
    lpPoint->y -= w->rect.top + w->client_origin().y;
    return TRUE;
}

// Runs the procedure before returning, without passing through the queue. Handles of other
// programs' windows are not in this table and give 0.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window *w = ctx().windows().find(hWnd);
    return w ? send_message(*w, Msg, wParam, lParam) : 0;
}
