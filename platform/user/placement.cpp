// Where a window is and whether it shows: SetWindowPos and ShowWindow, and
// the messages a window gets about either, in the order the desktop sends
// them: WM_WINDOWPOSCHANGING first, which may still change the request;
// then the change, with the frame painted and the background erased inside
// the call; WM_WINDOWPOSCHANGED last, only when something changed.

#include <algorithm>

#include <windows.h>

#include "user.h"

using namespace plat;

namespace {

ZPlace placement(HWND after) {
    if (after == HWND_TOPMOST) return ZPlace::TopMost;
    if (after == HWND_NOTOPMOST) return ZPlace::NoTopMost;
    if (after == HWND_BOTTOM) return ZPlace::Bottom;
    return ZPlace::Top;
}

// Shows or hides one of our windows.
void set_visible(Context &c, Window &w, bool visible) {
    if (w.visible == visible) return;
    w.visible = visible;
    c.driver().show_window(w.native, visible);
    if (visible) {
        // Windows keep no pixels while hidden: showing asks for a full repaint.
        w.shown_serial = ++c.windows().show_counter;
        w.unpresented = w.surface.bounds();
        invalidate(w, w.client_rect(), true);
    }
    c.observer().window_visibility(w.handle, visible);
}

Window *own(Context &c, HWND h) {
    Window *w = c.windows().find(h);
    return (w && !w->foreign) ? w : nullptr;
}

void place_foreign(Context &c, Window &w, HWND after, UINT flags) {
    if (!(flags & SWP_NOZORDER)) c.driver().restack_foreign(w.foreign_id, placement(after));
    if (flags & SWP_HIDEWINDOW) c.driver().show_foreign(w.foreign_id, false);
    if (flags & SWP_SHOWWINDOW) c.driver().show_foreign(w.foreign_id, true);
}

}  // namespace

namespace plat {

void place_window(Context &c, HWND handle, HWND after, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS asked{handle, after, x, y, cx, cy, flags};
    SendMessageW(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&asked));
    Window *w = own(c, handle);
    if (!w) return;
    flags = asked.flags;

    Rect next = w->rect;
    if (!(flags & SWP_NOMOVE)) next = Rect::of({asked.x, asked.y}, {next.width(), next.height()});
    if (!(flags & SWP_NOSIZE))
        next = Rect::of(next.origin(), {std::clamp(asked.cx, 0, 16384), std::clamp(asked.cy, 0, 16384)});
    const bool moved = next.origin() != w->rect.origin();
    const bool resized = next.width() != w->rect.width() || next.height() != w->rect.height();
    const bool hide = (flags & SWP_HIDEWINDOW) && w->visible;
    const bool show = (flags & SWP_SHOWWINDOW) && !w->visible;
    const bool restack = !(flags & SWP_NOZORDER);
    // The layer does not keep the stacking order, only each window's band:
    // a window raised within its band counts as already there, as the
    // desktop finds a window that raises itself every second.
    const ZPlace place = placement(after);
    const bool band_change = (place == ZPlace::TopMost && !w->topmost) || (place == ZPlace::NoTopMost && w->topmost);
    const bool z_change = restack && (band_change || place == ZPlace::Bottom);
    if (!moved && !resized && !z_change && !show && !hide) {
        if (restack) c.driver().restack_window(w->native, place);
        return;
    }

    if (resized) {
        NCCALCSIZE_PARAMS sizes{};
        sizes.rgrc[0] = {next.left, next.top, next.right, next.bottom};
        sizes.rgrc[1] = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
        sizes.rgrc[2] = sizes.rgrc[1];
        sizes.lppos = &asked;
        SendMessageW(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
        if (!(w = own(c, handle))) return;
    }
    if (moved || resized) {
        w->rect = next;
        if (resized) {
            w->surface = w->make_surface();
            draw_frame(*w);
            w->unpresented = w->surface.bounds();
            invalidate(*w, w->client_rect(), true);
        }
        c.driver().move_window(w->native, next);
        c.observer().window_moved(handle);
    }
    // A window going away changes places once hidden, so nothing below
    // it is uncovered twice.
    if (hide) set_visible(c, *w, false);
    if (restack) {
        if (place == ZPlace::TopMost) w->topmost = true;
        if (place == ZPlace::NoTopMost) w->topmost = false;
        c.driver().restack_window(w->native, place);
    }
    if (show) set_visible(c, *w, true);
    if (w->visible && (show || resized)) {
        SendMessageW(handle, WM_NCPAINT, 1, 0);
        if (!(w = own(c, handle))) return;
        erase_now(*w);
        if (!(w = own(c, handle))) return;
    }

    UINT done_flags = flags | (moved ? 0 : kSwpNoClientMove) | (resized ? 0 : kSwpNoClientSize);
    if (!z_change) done_flags |= SWP_NOZORDER;
    WINDOWPOS done{handle, after, w->rect.left, w->rect.top, w->rect.width(), w->rect.height(), done_flags};
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
}

}  // namespace plat

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Context &c = Context::current();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    const bool visible = nCmdShow != SW_HIDE;
    if (w->foreign) {
        c.driver().show_foreign(w->foreign_id, visible);
        return TRUE;
    }
    const bool was = w->visible;
    if (was == visible) return was ? TRUE : FALSE;
    SendMessageW(hWnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (nCmdShow == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    place_window(c, hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    return was ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Context &c = Context::current();
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    if (w->foreign) place_foreign(c, *w, hWndInsertAfter, uFlags);
    else place_window(c, hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
    return TRUE;
}
