// The screen the program sees: the primary monitor's work area, whose
// top-left corner is the layer's origin, so a program that places itself
// from the screen metrics lands inside it, below or beside the panels,
// wherever the monitor lies on the root window.
#include <utility>

#include "x11_driver_impl.h"

namespace plat::x11 {

namespace {

// Along one axis: a window nearer the far edge of the old area keeps its
// distance to the far edge of the new one, else to the near edge.
int anchored(int start, int end, int was_length, int length) {
    return was_length - end < start ? start + length - was_length : start;
}

}  // namespace

Rect X11Driver::on_root(const Rect &layer) const {
    const Point o = area_.origin();
    return scaling_.to_device(layer).translated(o.x, o.y);
}

Rect X11Driver::monitor_at(Point at) {
    const Point o = area_.origin();
    const Point p = scaling_.to_device(at);
    Rect m = monitor_nearest(monitors_.all(), {p.x + o.x, p.y + o.y});
    // A menu kept to the primary monitor keeps off its panels too.
    if (m == monitors_.primary()) m = area_;
    return scaling_.inside(m.translated(-o.x, -o.y));
}

void X11Driver::follow_screen() {
    Display *d = display();
    if (std::exchange(monitors_stale_, false)) monitors_.update(d, connection_->root(), root_size_);
    const Rect area = work_area_.read(monitors_.primary(), root_size_);
    if (area == area_) return;
    const Rect was = area_;
    area_ = area;
    // Each window keeps its distance to the nearer edges, as anchored, in
    // the program's pixels, so that its next placement finds it there and
    // sends nothing; one on another monitor stays where it is.
    const Size old_size = scaling_.to_program(Size{was.width(), was.height()});
    const Size size = screen_size();
    for (auto &[xid, w] : windows_) {
        Rect r;
        if (w.rect.intersected(was).empty()) {
            r = w.rect;
        } else {
            const Rect p = scaling_.to_program(w.rect.translated(-was.left, -was.top));
            const Point at{anchored(p.left, p.right, old_size.width, size.width),
                           anchored(p.top, p.bottom, old_size.height, size.height)};
            r = on_root(Rect::of(at, {p.width(), p.height()}));
        }
        if (r.origin() != w.rect.origin()) {
            w.rect = r;
            XMoveWindow(d, xid, r.left, r.top);
        }
        Event moved;
        moved.kind = Event::Kind::Moved;
        moved.window = xid;
        moved.pos = {r.left - area_.left, r.top - area_.top};
        pending_.push_back(moved);
    }
    Event out;
    out.kind = Event::Kind::ScreenChanged;
    out.size = {area_.width(), area_.height()};
    pending_.push_back(out);
}

}  // namespace plat::x11
