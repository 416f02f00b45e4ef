// The screen the program sees, the primary monitor, and the move of the
// layer's origin with it.
#include "x11_driver_impl.h"

namespace plat::x11 {

Rect X11Driver::on_root(const Rect &layer) const {
    const Point o = monitors_.origin();
    return scaling_.to_device(layer).translated(o.x, o.y);
}

void X11Driver::follow_monitors() {
    Display *d = display();
    const Point was = monitors_.origin();
    if (!monitors_.update(d, connection_->root(), root_size_)) return;
    // The program's coordinates are the primary monitor's: its windows stay
    // where they were on it until it places them anew.
    const Point o = monitors_.origin();
    if (o != was)
        for (auto &[xid, w] : windows_) {
            w.rect = w.rect.translated(o.x - was.x, o.y - was.y);
            XMoveWindow(d, xid, w.rect.left, w.rect.top);
        }
    Event out;
    out.kind = Event::Kind::ScreenChanged;
    out.size = monitors_.primary_size();
    pending_.push_back(out);
}

}  // namespace plat::x11
