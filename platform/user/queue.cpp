// The message loop's side of the queue: what GetMessageW returns, in order
// of priority, and how the driver's events become messages.

#include <windows.h>

#include "user.h"

using namespace plat;

namespace {

// hwnd -1 asks for the messages without a window only.
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

bool in_range(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

bool matches(const MSG &m, HWND filter, UINT lo, UINT hi) {
    if (filter == kThreadOnly ? m.hwnd != nullptr : (filter && m.hwnd != filter)) return false;
    return in_range(m.message, lo, hi);
}

Timers::Filter timer_filter(HWND filter) {
    return filter == kThreadOnly ? Timers::Filter{nullptr, true} : Timers::Filter{filter, false};
}

bool take_matching(std::deque<MSG> &q, MSG &out, HWND filter, UINT lo, UINT hi) {
    for (auto it = q.begin(); it != q.end(); ++it)
        if (matches(*it, filter, lo, hi)) {
            out = *it;
            q.erase(it);
            return true;
        }
    return false;
}

MSG make(HWND h, UINT message, WPARAM wp, LPARAM lp, Context &c) {
    MSG m{};
    m.hwnd = h;
    m.message = message;
    m.wParam = wp;
    m.lParam = lp;
    m.time = static_cast<DWORD>(c.driver().now());
    return m;
}

UINT key_code(Key k) {
    switch (k) {
    case Key::Enter: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    case Key::Space: return VK_SPACE;
    case Key::None: break;
    }
    return 0;
}

// Keys go to the window shown last among those that take the focus.
Window *key_target(Context &c) {
    Window *best = nullptr;
    c.windows().each([&](Window &w) {
        if (!w.visible || w.disabled || (w.ex_style & WS_EX_NOACTIVATE)) return;
        if (!best || w.shown_serial > best->shown_serial) best = &w;
    });
    return best;
}

bool find_paint(Context &c, MSG &out, HWND filter, UINT lo, UINT hi) {
    bool found = false;
    c.windows().each([&](Window &w) {
        if (found || !w.visible || w.update.empty()) return;
        out = make(w.handle, WM_PAINT, 0, 0, c);
        found = matches(out, filter, lo, hi);
    });
    return found;
}

// What a pointer event is called on the client area and on the edge.
struct PointerMessages {
    UINT client;
    UINT non_client;
};

PointerMessages pointer_messages(Event::Kind kind) {
    switch (kind) {
    case Event::Kind::ButtonDown: return {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN};
    case Event::Kind::ButtonUp: return {WM_LBUTTONUP, WM_NCLBUTTONUP};
    case Event::Kind::Motion: return {WM_MOUSEMOVE, WM_NCMOUSEMOVE};
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
    case Event::Kind::Expose:
    case Event::Kind::ScreenChanged:
    case Event::Kind::Moved:
    case Event::Kind::Close: break;
    }
    return {0, 0};
}

void take_pointer(Context &c, Window *w, const Event &ev) {
    // A window a box has disabled takes no taps.
    if (!w || w->disabled) return;
    const PointerMessages messages = pointer_messages(ev.kind);
    const Point screen{w->rect.left + ev.pos.x, w->rect.top + ev.pos.y};
    // A tap on the edge is not the client's: the window hears of it as
    // non-client. One outside the window comes from a pointer grab and
    // goes to the client as it is.
    HWND handle = w->handle;
    const LRESULT hit = SendMessageW(handle, WM_NCHITTEST, 0, point_lparam(screen));
    if (!(w = c.windows().find(handle))) return;
    // A button going down asks the window whether to activate it first; an
    // answer that eats the click leaves no button message.
    if (ev.kind == Event::Kind::ButtonDown && w->rect.contains(screen)) {
        const LRESULT answer = SendMessageW(handle, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(handle),
                                            MAKELPARAM(static_cast<WORD>(hit), WM_LBUTTONDOWN));
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activate(c, handle, WA_CLICKACTIVE);
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
        if (!(w = c.windows().find(handle)) || w->disabled) return;
    }
    if (w->rect.contains(screen) && hit != HTCLIENT) {
        c.queue().post_input(make(handle, messages.non_client, static_cast<WPARAM>(hit), point_lparam(screen), c));
        return;
    }
    const Point client{ev.pos.x - w->client_origin().x, ev.pos.y - w->client_origin().y};
    const WPARAM buttons = messages.client == WM_LBUTTONDOWN ? 1 : 0;
    c.queue().post_input(make(handle, messages.client, buttons, point_lparam(client), c));
}

void take_key(Context &c, Window *w, const Event &ev) {
    // A window that never takes the focus, or that a box disabled, passes keys on.
    if (!w || w->disabled || (w->ex_style & WS_EX_NOACTIVATE)) w = key_target(c);
    if (!w || !key_code(ev.key)) return;
    // A key going up was down before (bit 30) and is in transition (bit 31).
    const bool down = ev.kind == Event::Kind::KeyDown;
    const LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001);
    c.queue().post_input(make(w->handle, down ? WM_KEYDOWN : WM_KEYUP, key_code(ev.key), flags, c));
}

void take_expose(Window *w, const Event &ev) {
    if (!w) return;
    w->unpresented = w->unpresented.united(w->on_surface(ev.area).intersected(w->surface.bounds()));
    if (ev.redraw_only) return;
    invalidate(*w, ev.area.translated(-w->client_origin().x, -w->client_origin().y), true);
}

// A close from outside goes to every window it names, or to all, as a
// polite request.
void take_close(Context &c, const Window *only) {
    c.windows().each([&](Window &w) {
        if (!w.destroying && (!only || &w == only)) c.queue().post(make(w.handle, WM_CLOSE, 0, 0, c));
    });
}

}  // namespace

namespace plat {

void take_event(Context &c, const Event &ev) {
    Window *w = ev.window ? c.windows().find_native(ev.window) : nullptr;
    switch (ev.kind) {
    case Event::Kind::ButtonDown:
    case Event::Kind::ButtonUp:
    case Event::Kind::Motion: take_pointer(c, w, ev); return;
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp: take_key(c, w, ev); return;
    case Event::Kind::Expose: take_expose(w, ev); return;
    case Event::Kind::ScreenChanged: return;  // metrics are read from the driver as they are asked for
    case Event::Kind::Moved:
        // Where the display put it: a placement to the same spot then
        // finds it there and asks the driver nothing.
        if (w) w->rect = Rect::of(ev.pos, {w->rect.width(), w->rect.height()});
        return;
    case Event::Kind::Close:
        // A close for a window we do not know closes nothing.
        if (ev.window && !w) return;
        take_close(c, w);
        return;
    }
}

bool message_waiting(Context &c) {
    Event ev;
    while (c.driver().wait_event(c.driver().now(), ev)) take_event(c, ev);
    MessageQueue &q = c.queue();
    if (!q.posted().empty() || !q.input().empty() || q.quit_pending()) return true;
    bool paint = false;
    c.windows().each([&](Window &w) { paint = paint || (w.visible && !w.update.empty()); });
    return paint || c.timers().next_deadline() <= c.driver().now();
}

}  // namespace plat

// -1 for a window that is none of ours; 0 for the quit, however it came.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) return -1;
    Context &c = Context::current();
    if (hWnd && hWnd != kThreadOnly && !c.windows().find(hWnd)) return -1;
    MessageQueue &q = c.queue();
    const bool timers = in_range(WM_TIMER, wMsgFilterMin, wMsgFilterMax);
    Event ev;
    for (;;) {
        while (c.driver().wait_event(c.driver().now(), ev)) take_event(c, ev);

        if (take_matching(q.posted(), *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        int code;
        if (q.take_quit(code)) {
            *lpMsg = make(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, c);
            return FALSE;
        }
        if (take_matching(q.input(), *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax)) return TRUE;
        if (hWnd != kThreadOnly && find_paint(c, *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax)) return TRUE;
        if (timers) {
            if (auto due = c.timers().take_due(c.driver().now(), timer_filter(hWnd))) {
                *lpMsg = make(due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), c);
                return TRUE;
            }
        }

        present_pending(c);
        const Millis deadline = timers ? c.timers().next_deadline(timer_filter(hWnd)) : kForever;
        if (c.driver().wait_event(deadline, ev)) take_event(c, ev);
        // The window waited for may have gone meanwhile.
        if (hWnd && hWnd != kThreadOnly && !c.windows().find(hWnd)) return -1;
    }
}

namespace {

// The character a key gives with no shift key held; 0 for none.
char16_t key_char(WPARAM vk) {
    if ((vk >= '0' && vk <= '9')) return static_cast<char16_t>(vk);
    if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(vk - 'A' + 'a');
    switch (vk) {
    case 0x08:  // VK_BACK
    case 0x09:  // VK_TAB
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE: return static_cast<char16_t>(vk);
    default: return 0;
    }
}

}  // namespace

// A key going down that makes a character queues WM_CHAR for the same
// window; every key message counts as translated.
BOOL WINAPI TranslateMessage(const MSG *lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP)) return FALSE;
    if (lpMsg->message == WM_KEYDOWN) {
        Context &c = Context::current();
        if (const char16_t ch = key_char(lpMsg->wParam); ch && c.windows().find(lpMsg->hwnd))
            c.queue().post(make(lpMsg->hwnd, WM_CHAR, ch, lpMsg->lParam, c));
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG *lpMsg) {
    if (!lpMsg) return 0;
    Context &c = Context::current();
    // A timer with a procedure calls it, and only a timer that has it.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        const auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        if (!c.timers().has(lpMsg->hwnd, lpMsg->wParam, proc)) return 0;
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, static_cast<DWORD>(c.driver().now()));
        return 0;
    }
    Window *w = c.windows().find(lpMsg->hwnd);
    if (!w) return 0;
    c.observer().dispatching(*lpMsg);
    if (lpMsg->message == WM_PAINT) c.observer().painting(lpMsg->hwnd);
    return send_message(*w, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Context &c = Context::current();
    if (hWnd) {
        Window *w = c.windows().find(hWnd);
        if (!w) return FALSE;
    }
    c.queue().post(make(hWnd, Msg, wParam, lParam, c));
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) { Context::current().queue().post_quit(nExitCode); }

namespace plat {

void forget_window(Context &c, HWND gone) {
    // What was queued for it is dropped with it.
    auto for_it = [&](const MSG &m) { return m.hwnd == gone; };
    std::erase_if(c.queue().posted(), for_it);
    std::erase_if(c.queue().input(), for_it);
    forget_activation(c, gone);
    c.windows().remove(gone);
}

}  // namespace plat

DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(Context::current().driver().now()); }
