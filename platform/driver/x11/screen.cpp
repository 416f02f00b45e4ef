// The screen the program sees: the primary monitor's work area, whose
// top-left corner is the layer's origin, so a program that places itself
// from the screen metrics lands inside it, below or beside the panels,
// wherever the monitor lies on the root window.
#include "x11_driver_impl.h"

namespace plat::x11 {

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
    monitors_.update(d, connection_->root(), root_size_);
    const Rect area = work_area_.read(monitors_.primary(), root_size_);
    if (area == area_) return;
    // The program's windows stay where they were in its coordinates until
    // it places them anew: they move with the corner.
    const Point was = area_.origin(), o = area.origin();
    area_ = area;
    if (o != was)
        for (auto &[xid, w] : windows_) {
            w.rect = w.rect.translated(o.x - was.x, o.y - was.y);
            XMoveWindow(d, xid, w.rect.left, w.rect.top);
        }
    Event out;
    out.kind = Event::Kind::ScreenChanged;
    out.size = {area_.width(), area_.height()};
    pending_.push_back(out);
}

}  // namespace plat::x11
