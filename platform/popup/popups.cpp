// Each program's open menus and boxes, and their text, kept in its context
// from the first menu or box on.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "driver/driver.h"
#include "popup/popups.h"
#include "user/window_table.h"

namespace plat {

namespace {

// The record is looked up afresh for each message, and `proc` only says which of its procedures to
// call. When find_popups gives null, or that procedure is not set, the message still gets the
// default handling.
LRESULT forward(WNDPROC Popups::*proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Popups *p = find_popups(Context::current());
    const WNDPROC to = p ? p->*proc : nullptr;
    return to ? to(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK menu_class_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return forward(&Popups::menu_proc, window, message, wParam, lParam);
}

LRESULT CALLBACK box_class_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return forward(&Popups::box_proc, window, message, wParam, lParam);
}

// Which of the two class names the program took for a class of its own.
const char16_t *taken_name(Context &ctx) {
    const WindowClass *menu = ctx.windows().find_class(kMenuClass);
    const WindowClass *box = ctx.windows().find_class(kBoxClass);
    // A class under this name counts as the layer's only if it carries the procedure above; the
    // name alone does not tell, since the program may register the same one.
    if (menu && menu->proc != menu_class_proc) return kMenuClass;
    if (box && box->proc != box_class_proc) return kBoxClass;
    return nullptr;
}

bool registered(Context &ctx) { return ctx.windows().find_class(kMenuClass) && ctx.windows().find_class(kBoxClass); }

bool register_class(Context &ctx, const char16_t *name, WNDPROC proc) {
    // popups() has already ruled out a class of the program's under either name, so one found here
    // is the layer's own and is kept.
    if (ctx.windows().find_class(name)) return true;
    WindowClass cls;
    cls.name = name;
    cls.proc = proc;
    cls.instance = ctx.module();
    cls.device_pixels = true;  // sharp text on a scaled display
    cls.popup = true;
    // Compares the pointers, not the text: the caller has to pass kMenuClass itself.
    cls.never_active = name == kMenuClass;  // a menu leaves the activation with its owner
    return ctx.windows().add_class(cls) != 0;
}

}  // namespace

void PopupsDeleter::operator()(Popups *popups) const { delete popups; }

Popups *find_popups(Context &ctx) {
    // Creates nothing, and gives null until both classes are registered, so callers must expect
    // null even where the slot is filled.
    if (taken_name(ctx) || !registered(ctx)) return nullptr;
    return ctx.popups().get();
}

void popup_closed(Context &ctx) {
    Popups *p = find_popups(ctx);
    // The text goes only with the last popup, so the one closing must already be out of `menu` or
    // `boxes` when this is called.
    if (!p || p->menu || !p->boxes.empty()) return;
    p->text.release();
}

const Window *shown_popup(Context &ctx, HWND handle) {
    const Window *w = ctx.windows().find(handle);
    return (w && w->visible) ? w : nullptr;
}

Popups *popups(Context &ctx) {
    if (const char16_t *name = taken_name(ctx)) {
        std::fprintf(stderr,
                     "voltrim: menus: the program registered a window class named %s itself, so the "
                     "layer's menus and message boxes cannot open\n",
                     name == kMenuClass ? "#32768" : "#32770");
        return nullptr;
    }
    auto &slot = ctx.popups();
    if (!slot) {
        slot.reset(new Popups);
        if (!register_class(ctx, kMenuClass, menu_class_proc) || !register_class(ctx, kBoxClass, box_class_proc))
            return nullptr;
    }
    return slot.get();
}

}  // namespace plat
