// Where a window is and whether it shows: SetWindowPos and ShowWindow, and
// the messages a window gets about either, in the order the desktop sends
// them: WM_WINDOWPOSCHANGING first, which may still change the request;
// then the change, with the frame painted and the background erased inside
// the call; WM_WINDOWPOSCHANGED last, only when something changed.

#include <algorithm>
#include <optional>

#include <windows.h>

#include "user.h"

using namespace plat;

namespace {

// HWND_TOP, HWND_BOTTOM, HWND_TOPMOST or HWND_NOTOPMOST, rather than a window.
bool is_place(HWND after) {
    return after == HWND_TOP || after == HWND_BOTTOM || after == HWND_TOPMOST || after == HWND_NOTOPMOST;
}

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

void place_foreign(Context &c, const ForeignWindow &w, HWND after, UINT flags) {
    if (!(flags & SWP_NOZORDER)) c.driver().restack_foreign(w.id, placement(after));
    if (flags & SWP_HIDEWINDOW) c.driver().show_foreign(w.id, false);
    if (flags & SWP_SHOWWINDOW) c.driver().show_foreign(w.id, true);
}

// What a placement changes, once WM_WINDOWPOSCHANGING has had its say.
struct Change {
    UINT flags;
    Rect next;
    bool moved, resized, hide, show, restack, z_change;
    ZPlace place;
    bool lowers;  // to the bottom or after a window: others of its band are then above it
    bool any() const { return moved || resized || z_change || show || hide; }
};

Change change_of(const Window &w, const WINDOWPOS &asked, HWND after) {
    const UINT flags = asked.flags;
    Change ch{};
    ch.flags = flags;
    ch.next = w.rect;
    if (!(flags & SWP_NOMOVE)) ch.next = Rect::of({asked.x, asked.y}, {ch.next.width(), ch.next.height()});
    if (!(flags & SWP_NOSIZE))
        ch.next = Rect::of(ch.next.origin(), {fitting(asked.cx, ch.next.left), fitting(asked.cy, ch.next.top)});
    else
        ch.next = Rect::of(ch.next.origin(),
                           {fitting(ch.next.width(), ch.next.left), fitting(ch.next.height(), ch.next.top)});
    ch.moved = ch.next.origin() != w.rect.origin();
    ch.resized = ch.next.width() != w.rect.width() || ch.next.height() != w.rect.height();
    ch.hide = (flags & SWP_HIDEWINDOW) && w.visible;
    ch.show = (flags & SWP_SHOWWINDOW) && !w.visible;
    ch.restack = !(flags & SWP_NOZORDER);
    // The layer does not keep the stacking order, only each window's band
    // and whether it was lowered within it:
    // a window raised within its band counts as already there, as the
    // desktop finds a window that raises itself every second.
    ch.place = placement(after);
    const bool band_change =
        (ch.place == ZPlace::TopMost && !w.topmost) || (ch.place == ZPlace::NoTopMost && w.topmost);
    // Sent to the bottom or after a window, a window has others above it in
    // its band, and a raise then moves it too.
    ch.lowers = ch.place == ZPlace::Bottom || !is_place(after);
    const bool raises = (ch.place == ZPlace::Top || ch.place == ZPlace::TopMost) && w.lowered;
    ch.z_change = ch.restack && (band_change || ch.lowers || raises);
    return ch;
}

// Moves and sizes the window, asking its procedure about a new size
// first; null when the procedure destroyed it.
Window *take_rect(Context &c, HWND handle, const Change &ch, WINDOWPOS &asked) {
    Window *w = c.windows().find(handle);
    if (ch.resized) {
        NCCALCSIZE_PARAMS sizes{};
        sizes.rgrc[0] = {ch.next.left, ch.next.top, ch.next.right, ch.next.bottom};
        sizes.rgrc[1] = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
        sizes.rgrc[2] = sizes.rgrc[1];
        sizes.lppos = &asked;
        SendMessageW(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
        if (!(w = c.windows().find(handle))) return nullptr;
    }
    if (!ch.moved && !ch.resized) return w;
    w->rect = ch.next;
    if (ch.resized) {
        w->surface = w->make_surface();
        draw_frame(*w);
        w->unpresented = w->surface.bounds();
        if (!(ch.flags & SWP_NOREDRAW)) invalidate(*w, w->client_rect(), true);
    }
    c.driver().move_window(w->native, w->native_rect());
    c.observer().window_moved(handle);
    return w;
}

void restack_and_show(Context &c, Window &w, const Change &ch) {
    // A window going away changes places once hidden, so nothing below
    // it is uncovered twice.
    if (ch.hide) set_visible(c, w, false);
    if (ch.restack) {
        w.lowered = ch.lowers;
        if (ch.place == ZPlace::TopMost) w.topmost = true;
        if (ch.place == ZPlace::NoTopMost) w.topmost = false;
        c.driver().restack_window(w.native, ch.place);
    }
    if (ch.show) set_visible(c, w, true);
}

// A window shown or resized has its frame and background drawn inside the
// call; null when its procedure destroyed it meanwhile.
Window *draw_now(Context &c, HWND handle, const Change &ch) {
    Window *w = c.windows().find(handle);
    // Nothing is drawn when asked not to, nor on a window left with no area.
    if (!w->visible || !(ch.show || ch.resized) || (ch.flags & SWP_NOREDRAW) || w->rect.empty()) return w;
    SendMessageW(handle, WM_NCPAINT, 1, 0);
    if (!(w = c.windows().find(handle))) return nullptr;
    erase_now(*w);
    return c.windows().find(handle);
}

}  // namespace

namespace plat {

void place_window(Context &c, HWND handle, HWND after, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS asked{handle, after, x, y, cx, cy, flags};
    SendMessageW(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&asked));
    Window *w = c.windows().find(handle);
    if (!w) return;
    const Change ch = change_of(*w, asked, after);
    if (!ch.any()) {
        if (ch.restack) c.driver().restack_window(w->native, ch.place);
        if (!(ch.flags & SWP_NOACTIVATE) && w->visible) activate(c, handle);
        return;
    }
    if (!(w = take_rect(c, handle, ch, asked))) return;
    restack_and_show(c, *w, ch);
    // Shown or placed, a window that can be is activated before its frame is drawn.
    if (!(ch.flags & SWP_NOACTIVATE) && !ch.hide) activate(c, handle);
    if (!c.windows().find(handle)) return;
    if (!(w = draw_now(c, handle, ch))) return;

    UINT done_flags = ch.flags | (ch.moved ? 0 : kSwpNoClientMove) | (ch.resized ? 0 : kSwpNoClientSize);
    if (!ch.z_change) done_flags |= SWP_NOZORDER;
    WINDOWPOS done{handle, after, w->rect.left, w->rect.top, w->rect.width(), w->rect.height(), done_flags};
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    // A window hidden hands the activation on once it is out of sight.
    if (ch.hide) activate_next(c, handle);
}

}  // namespace plat

namespace {

// What ShowWindow's command asks for; nullopt for a command there is not.
struct ShowCommand {
    bool visible;
    bool activate;
    int state;  // kNormal, kMinimized, kMaximized, or -1 to keep it
};

std::optional<ShowCommand> show_command(int n) {
    switch (n) {
    case SW_HIDE: return ShowCommand{false, false, -1};
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: return ShowCommand{true, true, Window::kNormal};
    case SW_SHOW: return ShowCommand{true, true, -1};
    case SW_SHOWNOACTIVATE: return ShowCommand{true, false, Window::kNormal};
    case SW_SHOWNA: return ShowCommand{true, false, -1};
    case SW_SHOWMAXIMIZED: return ShowCommand{true, true, Window::kMaximized};
    case SW_SHOWMINIMIZED: return ShowCommand{true, true, Window::kMinimized};
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: return ShowCommand{true, false, Window::kMinimized};
    default: return std::nullopt;
    }
}

// Minimized windows lie out of sight at the desktop's parking place, and a
// maximized one covers the screen; each keeps where it was to go back to.
void take_state(Context &c, HWND handle, int state) {
    Window *w = c.windows().find(handle);
    if (!w || state < 0 || state == w->show_state) return;
    if (w->show_state == Window::kNormal) w->restored = w->rect;
    const Size screen = c.driver().screen_size();
    Rect to = w->restored;
    if (state == Window::kMinimized) to = Rect::of({-32000, -32000}, {w->rect.width(), w->rect.height()});
    if (state == Window::kMaximized) to = Rect::of({0, 0}, screen);
    w->show_state = state;
    place_window(c, handle, HWND_TOP, to.left, to.top, to.width(), to.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (state == Window::kMinimized) activate_next(c, handle);
}

}  // namespace

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Context &c = Context::current();
    const std::optional<ShowCommand> cmd = show_command(nCmdShow);
    if (!cmd) return FALSE;
    if (const ForeignWindow *f = c.windows().find_foreign(hWnd)) {
        c.driver().show_foreign(f->id, cmd->visible);
        return TRUE;
    }
    Window *w = c.windows().find(hWnd);
    if (!w) return FALSE;
    const bool was = w->visible;
    if (was != cmd->visible) {
        SendMessageW(hWnd, WM_SHOWWINDOW, cmd->visible ? TRUE : FALSE, 0);
        UINT flags = SWP_NOMOVE | SWP_NOSIZE | (cmd->visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        if (cmd->visible && !cmd->activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        if (cmd->state == Window::kMinimized) flags |= SWP_NOACTIVATE;
        place_window(c, hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    } else if (cmd->visible && cmd->activate && cmd->state != Window::kMinimized) {
        activate(c, hWnd);
    }
    take_state(c, hWnd, cmd->state);
    return was ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    Context &c = Context::current();
    // A window to go after must still be one.
    if (!(uFlags & SWP_NOZORDER) && !is_place(hWndInsertAfter) && !c.windows().find(hWndInsertAfter) &&
        !c.windows().find_foreign(hWndInsertAfter))
        return FALSE;
    if (const ForeignWindow *f = c.windows().find_foreign(hWnd)) place_foreign(c, *f, hWndInsertAfter, uFlags);
    else if (c.windows().find(hWnd)) place_window(c, hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
    else return FALSE;
    return TRUE;
}
