// Activation and the keyboard focus, and the messages of each change in the
// desktop's order. A window with WS_EX_NOACTIVATE is never activated, as
// on the handheld (the desktop still activates one when it is shown); nor
// are the layer's menus, which leave the activation with their owner.

#include <windows.h>

#include "user.h"

using namespace plat;

namespace {

// Messages of activation that no program of ours handles, sent as the
// desktop sends them so that a program that logs them sees the same.
constexpr UINT kQueryNewPalette = 0x030F;
constexpr UINT kImeSetContext = 0x0281;
constexpr LPARAM kImeShowAll = static_cast<LPARAM>(0xC000000F);

void send_to(Context &c, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (Window *w = c.windows().find(h)) send_message(*w, msg, wp, lp);
}

// Every window of the program hears that it gained or lost the activation,
// the one concerned first.
void tell_app(Context &c, HWND first, bool active) {
    send_to(c, first, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    for (HWND h : c.windows().handles())
        if (h != first) send_to(c, h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

}  // namespace

namespace plat {

bool can_activate(const Window &w) {
    return w.visible && !w.disabled && !w.destroying && !(w.ex_style & WS_EX_NOACTIVATE) &&
           !(w.cls && w.cls->never_active);
}

void set_focus(Context &c, HWND next) {
    WindowTable &t = c.windows();
    const HWND prev = t.focus;
    if (prev == next) return;
    t.focus = next;
    send_to(c, prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    send_to(c, prev, kImeSetContext, FALSE, kImeShowAll);
    send_to(c, next, kImeSetContext, TRUE, kImeShowAll);
    send_to(c, next, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
}

void set_active(Context &c, HWND next, WPARAM how) {
    WindowTable &t = c.windows();
    const HWND prev = t.active;
    if (prev == next) return;
    t.active = next;
    send_to(c, prev, WM_NCACTIVATE, FALSE, 0);
    send_to(c, prev, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    if (!next) {
        if (prev) tell_app(c, prev, false);
    } else if (Window *w = t.find(next)) {
        w->active_serial = ++t.activation_counter;
        send_to(c, next, kQueryNewPalette, 0, 0);
        if (!prev) tell_app(c, next, true);
        send_to(c, next, WM_NCACTIVATE, TRUE, 0);
        send_to(c, next, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(prev));
    }
    // The procedures may have moved the activation on meanwhile.
    if (t.active == next) set_focus(c, t.find(next) ? next : nullptr);
}

void activate(Context &c, HWND window, WPARAM how) {
    const Window *w = c.windows().find(window);
    if (w && can_activate(*w)) set_active(c, window, how);
}

void activate_next(Context &c, HWND leaving) {
    WindowTable &t = c.windows();
    if (t.active != leaving) {
        if (t.focus == leaving) set_focus(c, nullptr);
        return;
    }
    HWND best = nullptr;
    uint64_t serial = 0;
    t.each([&](Window &w) {
        if (w.handle == leaving || !can_activate(w) || w.active_serial < serial) return;
        best = w.handle;
        serial = w.active_serial;
    });
    set_active(c, best);
}

void forget_activation(Context &c, HWND gone) {
    WindowTable &t = c.windows();
    if (t.active == gone) t.active = nullptr;
    if (t.focus == gone) t.focus = nullptr;
}

}  // namespace plat
