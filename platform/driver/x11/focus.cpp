// Who gets the keys. Our windows are override-redirect, so no window manager
// gives them the focus; a box or menu grabs the keyboard while it is shown,
// so that no key reaches another program under it, even when a window
// manager moves the focus meanwhile. It never takes the focus itself: a
// focus left on a window the window manager does not know (or reverting to
// PointerRoot once it went) is one some window managers never mend. When
// the last of them is gone from the screen, the window that had the focus
// gets it back, through the window manager if there is one.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "window_query.h"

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
    // A popup that follows on from one just gone gives back the focus seen
    // before that one: the window manager may have moved it meanwhile, to
    // the window the last one uncovered under the pointer.
    if (focus_.empty() && !std::exchange(focus_carried_, false)) XGetInputFocus(d, &focus_before_, &revert_before_);
    std::erase(focus_, w.xid);
    focus_.push_back(w.xid);
    // Not owner_events: every key comes to this window, wherever the focus is.
    if (!grab_) grab_keyboard(w.xid, false);
}

void X11Driver::leave_keyboard(Window xid) {
    auto it = std::find(focus_.begin(), focus_.end(), xid);
    if (it == focus_.end()) return;
    const bool had_it = it + 1 == focus_.end();
    focus_.erase(it);
    if (!had_it) return;
    if (!focus_.empty()) {
        if (!grab_) grab_keyboard(focus_.back(), false);
        return;
    }
    if (!grab_) XUngrabKeyboard(display(), CurrentTime);
    give_focus_back();
}

// Asked only as the last popup has gone from the screen. Where the focus
// was nowhere, or on a window that has gone, the window manager decides, as
// without us.
void X11Driver::give_focus_back() {
    const Window before = focus_before_;
    focus_carried_ = true;
    if (before == kNone || before == PointerRoot || ours(before)) return;
    Display *d = display();
    ErrorTrap trap(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, before, &attributes) || trap.failed() || attributes.map_state != IsViewable) return;
    const Window root = connection_->root();
    const Atoms &atoms = connection_->atoms();
    if (!long_property(d, root, atoms.net_supporting_wm_check, XA_WINDOW)) {
        Window now = 0;
        int revert = 0;
        XGetInputFocus(d, &now, &revert);
        if (now != before) XSetInputFocus(d, before, revert_before_, CurrentTime);
        return;
    }
    // A window manager keeps its own idea of the focus: it is asked, as a
    // pager would, for the client that holds the window; also when the focus
    // is still there, since the window that the popup uncovered under the
    // pointer may take it yet (i3, awesome). The popup is unmapped already,
    // so the manager hears of that pointer's entry before this request.
    Window client = before;
    for (Window w = before; w && w != root; w = parent_of(d, w).value_or(0))
        if (has_property(d, w, atoms.wm_state)) {
            client = w;
            break;
        }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = client;
    message.xclient.message_type = atoms.net_active_window;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // from a pager: the user's own wish
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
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
