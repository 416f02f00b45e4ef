// Who gets the keys. Our windows are override-redirect, so no window manager
// gives them the focus; a box or menu takes it itself and grabs the keyboard
// while it is shown, so that no key reaches another program under it, even
// when a window manager moves the focus meanwhile. When the last of them
// goes, the focus goes back to where it was.
#include <algorithm>
#include <cstdio>

#include "x11_driver_impl.h"

namespace plat::x11 {

namespace {

const char *grab_failure(int status) {
    switch (status) {
    case AlreadyGrabbed: return "another client holds it";
    case GrabNotViewable: return "the window is not viewable";
    case GrabFrozen: return "another client froze it";
    default: return "the server refused";
    }
}

void report_grab(const Connection &c, const char *what, Window xid, int status) {
    if (status == GrabSuccess) return;
    std::fprintf(stderr, "voltrim: display '%s': cannot grab the %s for window 0x%lx: %s; %s\n", c.name().c_str(), what,
                 xid, grab_failure(status),
                 what[0] == 'k' ? "keys may reach other programs" : "taps outside it are lost");
}

}  // namespace

void X11Driver::grab_keyboard(Window xid, bool owner_events) {
    const int status = XGrabKeyboard(display(), xid, owner_events, GrabModeAsync, GrabModeAsync, CurrentTime);
    report_grab(*connection_, "keyboard", xid, status);
}

void X11Driver::take_keyboard(NativeWindow &w) {
    Display *d = display();
    if (focus_.empty()) {
        int revert = 0;
        XGetInputFocus(d, &focus_before_, &revert);
    }
    std::erase(focus_, w.xid);
    focus_.push_back(w.xid);
    XSetInputFocus(d, w.xid, RevertToPointerRoot, CurrentTime);
    // Not owner_events: every key comes to this window, wherever the focus is.
    if (!grab_) grab_keyboard(w.xid, false);
}

void X11Driver::leave_keyboard(Window xid) {
    auto it = std::find(focus_.begin(), focus_.end(), xid);
    if (it == focus_.end()) return;
    const bool had_it = it + 1 == focus_.end();
    focus_.erase(it);
    if (!had_it) return;
    Display *d = display();
    if (!focus_.empty()) {
        XSetInputFocus(d, focus_.back(), RevertToPointerRoot, CurrentTime);
        if (!grab_) grab_keyboard(focus_.back(), false);
        return;
    }
    if (!grab_) XUngrabKeyboard(d, CurrentTime);
    // The window that had the focus may have gone meanwhile.
    ErrorTrap trap(d);
    XSetInputFocus(d, focus_before_, RevertToPointerRoot, CurrentTime);
    focus_before_ = 0;
}

void X11Driver::grab_pointer(NativeId id) {
    NativeWindow *w = find(id);
    if (!w) return;
    grab_ = w->xid;
    if (!w->visible) return;  // granted when it is shown
    constexpr unsigned int kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const int pointer =
        XGrabPointer(display(), w->xid, True, kGrabEvents, GrabModeAsync, GrabModeAsync, kNone, kNone, CurrentTime);
    report_grab(*connection_, "pointer", w->xid, pointer);
    grab_keyboard(w->xid, true);
}

void X11Driver::release_pointer() {
    if (!grab_) return;
    grab_ = 0;
    Display *d = display();
    XUngrabPointer(d, CurrentTime);
    // A window that took the keyboard keeps it until it goes.
    if (!focus_.empty()) grab_keyboard(focus_.back(), false);
    else XUngrabKeyboard(d, CurrentTime);
    XFlush(d);
}

}  // namespace plat::x11
