// Our top-most band: top-most windows stay above every ordinary window, ours
// or another program's. X has no such band, so the driver keeps it: it
// raises the band again when X reports one of its windows covered
// (VisibilityNotify). Where X cannot say (under a compositing manager every
// window is reported unobscured; a band window already partly covered hears
// of no further cover), it follows the root's children instead, as they are
// restacked and mapped. Following them always would wake the driver for
// each move on the desktop; visibility changes only when the band is
// actually covered.
#include <algorithm>
#include <vector>

#include "window_query.h"
#include "x11_driver_impl.h"

namespace plat::x11 {

void X11Driver::restack_window(NativeId id, ZPlace place) {
    NativeWindow *w = find(id);
    if (!w) return;
    switch (place) {
    case ZPlace::TopMost: set_topmost(*w, true); break;
    case ZPlace::Top:
        if (w->topmost) set_topmost(*w, true);
        else place_below_band(*w);
        break;
    case ZPlace::NoTopMost:
        // An ordinary window stays where it is; a top-most one leaves the
        // band for the top of the ordinary windows.
        if (w->topmost) {
            set_topmost(*w, false);
            place_below_band(*w);
        }
        break;
    case ZPlace::Bottom:
        if (w->topmost) set_topmost(*w, false);
        XLowerWindow(display(), w->xid);
        break;
    }
}

// Where a band window already is, wholly seen: the gauge's raise every
// second then sends nothing, and a tick asks the kernel only for its wait.
// Under a compositing manager the server's word on being seen is worth
// nothing (see compositing.h): there it is in place unless something was
// stacked or mapped over it since it was last raised.
bool X11Driver::in_place(const NativeWindow &w) const {
    auto self = std::find(band_.begin(), band_.end(), w.xid);
    if (self == band_.end()) return false;
    if (compositing_.active() ? w.restacked : !w.unobscured) return false;
    return std::all_of(self + 1, band_.end(), [&](Window x) {
        const NativeWindow &other = windows_.at(x);
        return !other.visible || (other.popup && !w.popup);
    });
}

void X11Driver::set_topmost(NativeWindow &w, bool topmost) {
    if (topmost && w.topmost && in_place(w)) return;
    Display *d = display();
    const Atoms &atoms = connection_->atoms();
    std::erase(band_, w.xid);
    w.restacked = false;
    bool was = w.topmost;
    w.topmost = topmost;
    if (!topmost) {
        if (was) XDeleteProperty(d, w.xid, atoms.net_wm_state);
        return;
    }
    if (!was) {
        // The mark tells other clients that keep a band of their own not to
        // raise above this window, so two of them never take turns.
        unsigned long above = atoms.net_wm_state_above;
        XChangeProperty(d, w.xid, atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&above), 1);
    }
    // The layer's popups stay above the rest of the band, as on the device:
    // a gauge that raises itself every second then uncovers nothing.
    auto popup = w.popup ? band_.end() : std::find_if(band_.begin(), band_.end(), [&](Window x) {
        const NativeWindow &other = windows_.at(x);
        return other.popup && other.visible;
    });
    cover_streak_ = 0;
    if (popup == band_.end()) {
        band_.push_back(w.xid);
        XRaiseWindow(d, w.xid);
        return;
    }
    XWindowChanges changes{};
    changes.sibling = *popup;
    changes.stack_mode = Below;
    band_.insert(popup, w.xid);
    XConfigureWindow(d, w.xid, CWSibling | CWStackMode, &changes);
}

void X11Driver::place_below_band(NativeWindow &w) {
    if (band_.empty()) {
        XRaiseWindow(display(), w.xid);
        return;
    }
    XWindowChanges changes{};
    changes.sibling = band_.front();
    changes.stack_mode = Below;
    XConfigureWindow(display(), w.xid, CWSibling | CWStackMode, &changes);
}

bool X11Driver::covered_by_band(const NativeWindow &w) const {
    auto self = std::find(band_.begin(), band_.end(), w.xid);
    if (self == band_.end()) return false;
    return std::any_of(self + 1, band_.end(), [&](Window x) {
        const NativeWindow &other = windows_.at(x);
        return other.visible && !other.rect.intersected(w.rect).empty();
    });
}

// Asked only when X has said `w` is covered: that is rare, and which window
// covers it decides whether to answer.
Window X11Driver::band_cover(const NativeWindow &w, bool &shared) {
    shared = false;
    Display *d = display();
    ErrorTrap trap(d);
    std::vector<Window> stack = children_of(d, connection_->root());
    auto self = std::find(stack.begin(), stack.end(), w.xid);
    if (self == stack.end()) return 0;
    for (auto it = self + 1; it != stack.end(); ++it) {
        if (auto mine = windows_.find(*it); mine != windows_.end()) {
            const NativeWindow &other = mine->second;
            if (!other.topmost && other.visible && !other.rect.intersected(w.rect).empty()) return *it;
            continue;
        }
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(d, *it, &attributes) || attributes.map_state != IsViewable) continue;
        int border = 2 * attributes.border_width;
        Rect area = Rect::of({attributes.x, attributes.y}, {attributes.width + border, attributes.height + border});
        if (area.intersected(w.rect).empty()) continue;
        // Another program's popups and top-most windows share the band. Some
        // window managers make their frames override-redirect too: a frame
        // holds a client, a popup none.
        const Window client = client_of(*connection_, *it);
        if ((attributes.override_redirect && client == *it) || wants_above(*connection_, *it) ||
            wants_above(*connection_, client)) {
            shared = true;
            continue;
        }
        return *it;
    }
    return 0;
}

bool X11Driver::keep_band_on_top(NativeWindow &w) {
    // Our own popups over the gauge are where the program put them.
    if (covered_by_band(w)) return false;
    bool shared = false;
    Window cover = band_cover(w, shared);
    w.shared_cover = shared;
    if (!cover) {
        cover_streak_ = 0;
        return false;
    }
    // A client that raises itself whenever it is covered would take turns
    // with us for ever; after a few rounds it may stay until the program
    // next asks for the top.
    cover_streak_ = cover == last_cover_ ? cover_streak_ + 1 : 1;
    last_cover_ = cover;
    if (cover_streak_ > kMaxCoverStreak) return false;
    raise_band();
    return true;
}

bool X11Driver::restacks_band(const XEvent &event) const {
    if (!following_restacks_ || event.xany.window != connection_->root()) return false;
    Window subject = 0;
    switch (event.type) {
    case MapNotify: subject = event.xmap.window; break;
    case CirculateNotify: subject = event.xcirculate.window; break;
    case ConfigureNotify: {
        // A move or a restack away from the band covers nothing of it.
        const XConfigureEvent &c = event.xconfigure;
        const int border = 2 * c.border_width;
        const Rect area = Rect::of({c.x, c.y}, {c.width + border, c.height + border});
        const bool near = std::any_of(windows_.begin(), windows_.end(), [&](const auto &entry) {
            const NativeWindow &mine = entry.second;
            return mine.topmost && mine.visible && !mine.rect.intersected(area).empty();
        });
        if (!near) return false;
        subject = c.window;
        break;
    }
    default: return false;
    }
    return !ours(subject);
}

// Answered as a cover that X reported: a cover that shares the band waits
// for the next tick.
void X11Driver::after_restacks() {
    for (auto &[xid, w] : windows_) {
        if (!w.topmost || !w.visible) continue;
        w.restacked = true;
    }
    for (auto it = band_.rbegin(); it != band_.rend(); ++it) {
        NativeWindow &w = windows_.at(*it);
        if (w.visible && keep_band_on_top(w)) return;
    }
}

void X11Driver::follow_restacks() {
    const bool wanted = compositing_.active() || work_area_.follows_root_children() ||
                        std::any_of(windows_.begin(), windows_.end(), [](const auto &entry) {
                            return entry.second.visible && entry.second.shared_cover;
                        });
    if (wanted == following_restacks_) return;
    following_restacks_ = wanted;
    XSelectInput(display(), connection_->root(), kRootEvents | (wanted ? SubstructureNotifyMask : 0));
}

// The top of the band first, then the rest below it in one request: raised
// one by one from the bottom, each would cover the windows above it for a
// moment, and the server would expose them again.
void X11Driver::raise_band() {
    std::vector<Window> top_down;
    for (auto xid = band_.rbegin(); xid != band_.rend(); ++xid)
        if (auto it = windows_.find(*xid); it != windows_.end() && it->second.visible) {
            top_down.push_back(*xid);
            it->second.restacked = false;
        }
    if (top_down.empty()) return;
    XRaiseWindow(display(), top_down.front());
    if (top_down.size() > 1) XRestackWindows(display(), top_down.data(), static_cast<int>(top_down.size()));
}

}  // namespace plat::x11
