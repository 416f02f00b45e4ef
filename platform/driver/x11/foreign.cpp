// Other programs' top-level windows: the shell's indicator, or a running
// copy of the program. Any of them may be gone by the next request, so
// every request runs under an ErrorTrap.
#include "crt/wstr.h"
#include "text_encoding.h"
#include "window_query.h"
#include "x11_driver_impl.h"

namespace plat::x11 {

std::optional<ForeignId> X11Driver::find_foreign(const std::u16string &class_name, const std::u16string *title) {
    Display *d = display();
    ErrorTrap trap(d);
    std::vector<Window> stack = children_of(d, connection_->root());
    // Topmost first, as a person would see them.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (ours(*it)) continue;
        Window client = client_of(*connection_, *it);
        if (ours(client)) continue;
        // An empty class is any class; neither class nor title minds its case.
        if (!class_name.empty()) {
            const std::optional<std::string> cls = class_of(d, client);
            if (!cls || !same_ignoring_case(utf16_from_utf8(*cls), class_name)) continue;
        }
        if (title && !same_ignoring_case(utf16_from_utf8(name_of(*connection_, client)), *title)) continue;
        return client;
    }
    return claims_.find_elsewhere(class_name, title);
}

void X11Driver::show_foreign(ForeignId id, bool visible) {
    if (ClassClaims::elsewhere(id)) return claims_.show_elsewhere(id, visible);
    Display *d = display();
    Window w = static_cast<Window>(id);
    if (ours(w)) return;
    ErrorTrap trap(d);
    if (visible) {
        XMapRaised(d, w);
        return;
    }
    // A managed window unmapped by itself would only be iconified by the
    // window manager; withdrawing takes it off the screen.
    auto parent = parent_of(d, w);
    if (!parent) return;
    if (*parent != connection_->root() || has_property(d, w, connection_->atoms().wm_state))
        XWithdrawWindow(d, w, connection_->screen());
    else XUnmapWindow(d, w);
}

void X11Driver::restack_foreign(ForeignId id, ZPlace place) {
    if (ClassClaims::elsewhere(id)) {
        if (place == ZPlace::Top || place == ZPlace::TopMost) claims_.raise_elsewhere(id);
        return;
    }
    Display *d = display();
    Window w = static_cast<Window>(id);
    if (ours(w)) return;
    ErrorTrap trap(d);
    Window top = toplevel_of(d, connection_->root(), w);
    if (place == ZPlace::Top || place == ZPlace::TopMost) XRaiseWindow(d, top);
    else XLowerWindow(d, top);
}

bool X11Driver::foreign_exists(ForeignId id) {
    if (ClassClaims::elsewhere(id)) return claims_.exists_elsewhere(id);
    Display *d = display();
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, static_cast<Window>(id), &attributes) != 0 && !trap.failed();
}

}  // namespace plat::x11
