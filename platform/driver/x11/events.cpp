// The wait for the next event, and what X reports turned into the layer's
// events. One poll() on the display and the signal pipe, with the deadline
// as its timeout, is the only place the driver sleeps.
#include <poll.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "x11_driver_impl.h"

namespace plat::x11 {

namespace {

constexpr std::array<std::pair<KeySym, Key>, 6> kKeys{{
    {XK_Return, Key::Enter},
    {XK_KP_Enter, Key::Enter},
    {XK_Escape, Key::Escape},
    {XK_Up, Key::Up},
    {XK_Down, Key::Down},
    {XK_space, Key::Space},
}};

Key key_of(const XKeyEvent &event) {
    KeySym sym = XLookupKeysym(const_cast<XKeyEvent *>(&event), 0);
    for (auto [x, key] : kKeys)
        if (x == sym) return key;
    return Key::None;
}

}  // namespace

// A tick is one poll(): what Xlib has read already and what poll() found
// readable are taken without asking the kernel again, and a call that only
// polls (a deadline already passed) asks it nothing.
bool X11Driver::wait_event(Millis deadline, Event &out) {
    Display *d = display();
    claims_.settle();
    for (;;) {
        if (!pending_.empty()) {
            out = scaling_.to_program(pending_.front());
            pending_.pop_front();
            return true;
        }
        // Xlib's own count, read without a call or its lock: the loop comes
        // here several times a tick, and only a read can change it.
        if (QLength(d) > 0) {
            take_queued_events();
            continue;
        }
        if (signal_readable_) {
            signal_readable_ = false;
            if (signals_->drain()) {
                Event close;
                close.kind = Event::Kind::Close;
                pending_.push_back(close);
            }
            continue;
        }
        if (display_readable_) {
            display_readable_ = false;
            // One read; an end of the connection reaches the IO error handler.
            XEventsQueued(d, QueuedAfterReading);
            continue;
        }
        Millis left = deadline - now();
        if (left <= 0) return false;
        connection_->flush();
        // xcb reads whatever has come while it writes, into a queue of its
        // own that neither Xlib's queue nor poll() shows: an event that came
        // during a paint (the release of a click on the menu) would wait for
        // the next one. Only requests sent since the last look can have let
        // that happen, so a tick that sends none asks the kernel nothing.
        if (const unsigned long sent = NextRequest(d); sent != looked_after_) {
            looked_after_ = sent;
            if (XEventsQueued(d, QueuedAfterReading) > 0) continue;
        }
        // The program waits for the user: the focus a popup finds from now
        // on is the user's, not one the window manager gave meanwhile.
        focus_carried_ = false;
        std::array<pollfd, 2> fds{{{connection_->fd(), POLLIN, 0}, {signals_->fd(), POLLIN, 0}}};
        int timeout = deadline == kForever ? -1 : static_cast<int>(std::min<Millis>(left, INT_MAX));
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            std::fprintf(stderr, "voltrim: display '%s': waiting for events failed: %s\n", connection_->name().c_str(),
                         std::strerror(errno));
            return false;
        }
        display_readable_ = fds[0].revents != 0;
        signal_readable_ = fds[1].revents != 0;
    }
}

void X11Driver::take_queued_events() {
    Display *d = display();
    obscured_ = 0;
    restacked_ = false;
    while (XEventsQueued(d, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        translate(event);
    }
    // Once for all that came together: a burst of changes needs one answer.
    if (area_stale_) {
        area_stale_ = false;
        follow_screen();
        // Its questions went through xcb, which may have queued events
        // meanwhile where Xlib's count of requests does not show it.
        looked_after_ = 0;
    }
    if (obscured_) {
        if (NativeWindow *w = find(obscured_); w && w->topmost && w->visible) keep_band_on_top(*w);
        obscured_ = 0;
    }
    if (restacked_) after_restacks();
    follow_restacks();
}

NativeId X11Driver::key_target(Window event_window) const {
    if (grab_) return grab_;
    return ours(event_window) ? event_window : 0;
}

// Under the grab (owner_events) a tap outside our windows comes to the grab
// window, relative to it: possibly negative, as the menu wants it.
bool X11Driver::pointer_target(const XEvent &event, Point &pos, NativeId &window) const {
    if (!ours(event.xany.window)) return false;
    window = event.xany.window;
    if (event.type == MotionNotify) pos = {event.xmotion.x, event.xmotion.y};
    else pos = {event.xbutton.x, event.xbutton.y};
    return true;
}

// What changes the screen, the panels or the stacking: nothing for the
// program to hear of directly.
void X11Driver::follow(const XEvent &event) {
    const Window w = event.xany.window;
    if (event.type == ConfigureNotify && event.xconfigure.window == connection_->root()) {
        root_size_ = {event.xconfigure.width, event.xconfigure.height};
        area_stale_ = monitors_stale_ = true;
        return;
    }
    // The monitors are asked for again only when RandR says they changed.
    if (monitors_.changed_by(event)) {
        area_stale_ = monitors_stale_ = true;
        return;
    }
    // A panel's window may restack the band as well; a window mapped on the
    // root counts as a possible panel only where panels are followed there.
    if (work_area_.changed_by(event)) area_stale_ = true;
    if (compositing_.changed_by(event)) {
        // Nothing was followed while the server's word was good.
        for (auto &[xid, mine] : windows_) mine.restacked = true;
        return;
    }
    if (restacks_band(event)) {
        restacked_ = true;
        return;
    }
    // The server says when someone covers a band window of ours, so
    // other windows' moves, raises and maps cost nothing until one does.
    if (event.type == VisibilityNotify) {
        NativeWindow *mine = find(w);
        if (!mine) return;
        mine->unobscured = event.xvisibility.state == VisibilityUnobscured;
        if (mine->unobscured) mine->shared_cover = false;
        else obscured_ = w;
    }
}

void X11Driver::translate(const XEvent &event) {
    Window w = event.xany.window;
    Event out;
    switch (event.type) {
    case kExposeEvent: {
        NativeWindow *mine = find(w);
        if (!mine) return;
        out.kind = Event::Kind::Expose;
        out.window = w;
        out.redraw_only = mine->exposing;
        // The last of a series (count 0) ends what a map or resize exposed.
        if (event.xexpose.count == 0) mine->exposing = false;
        out.area = Rect::of({event.xexpose.x, event.xexpose.y}, {event.xexpose.width, event.xexpose.height});
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        if (event.xbutton.button != Button1) return;
        if (!pointer_target(event, out.pos, out.window)) return;
        out.kind = event.type == ButtonPress ? Event::Kind::ButtonDown : Event::Kind::ButtonUp;
        break;
    case MotionNotify:
        if (!pointer_target(event, out.pos, out.window)) return;
        out.kind = Event::Kind::Motion;
        break;
    case KeyPress:
    case KeyRelease:
        out.key = key_of(event.xkey);
        if (out.key == Key::None) return;
        out.kind = event.type == KeyPress ? Event::Kind::KeyDown : Event::Kind::KeyUp;
        out.window = key_target(w);
        break;
    default: follow(event); return;
    }
    pending_.push_back(out);
}

}  // namespace plat::x11
