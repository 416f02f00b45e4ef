// Whether a compositing manager draws the screen. One keeps every window in
// a copy offscreen, and the server then calls each of them unobscured
// whatever covers it: no VisibilityNotify tells the band it was covered, so
// while one runs the driver follows the root's restacks instead. The manager's
// selection is followed through XFixes, so one that starts or stops while
// the gauge runs counts from its next tick, and no tick has to ask.
#pragma once

#include "x11/xlib.h"

namespace plat::x11 {

class Compositing {
public:
    // Reads the manager's selection once and asks XFixes to report its
    // changes (without XFixes, what was read stays).
    Compositing(Display *display, int screen, Window root);

    bool active() const { return active_; }
    // True when `event` was about the manager's selection; active() is
    // then up to date.
    bool changed_by(const XEvent &event);

private:
    int event_base_ = -1;  // -1: no XFixes
    Atom selection_;
    bool active_;
};

}  // namespace plat::x11
