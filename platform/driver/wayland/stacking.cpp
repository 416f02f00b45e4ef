// The order of our windows. The band of top-most windows is the overlay
// layer and the rest the top layer, so every top-most window is above every
// other one and every ordinary window above other programs' windows. Within
// a layer the protocol gives a client no way to restack; sway keeps a layer's
// surfaces in the order they were made, the oldest on top. So the driver
// keeps the order the program wants and, when a window is over another it
// overlaps but was made after it, makes the lower one again. A menu is a
// popup, above its parent by the protocol: never remade, nor its parent for it.
#include <algorithm>

#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

// Which part of the stack a window belongs to, bottom up.
int group_of(const NativeWindow &w) { return !w.topmost ? 0 : w.popup ? 2 : 1; }

}  // namespace

void WaylandDriver::place_in_stack(NativeId id, ZPlace where) {
    NativeWindow *w = find(id);
    if (!w) return;
    if (where == ZPlace::TopMost) w->topmost = true;
    if (where == ZPlace::NoTopMost || where == ZPlace::Bottom) w->topmost = false;
    std::erase(stack_, id);
    const int group = group_of(*w);
    auto in_group = [&](NativeId other) { return group_of(*windows_.at(other)) == group; };
    auto at = where == ZPlace::Bottom ? std::find_if(stack_.begin(), stack_.end(), in_group)
                                      : std::find_if(stack_.begin(), stack_.end(), [&](NativeId other) {
                                            return group_of(*windows_.at(other)) > group;
                                        });
    stack_.insert(at, id);
}

void WaylandDriver::restack_window(NativeId id, ZPlace where) {
    NativeWindow *w = find(id);
    if (!w) return;
    const std::vector<NativeId>::const_iterator before = std::find(stack_.begin(), stack_.end(), id);
    const size_t was = static_cast<size_t>(before - stack_.begin());
    const bool was_topmost = w->topmost;
    place_in_stack(id, where);
    // The tick's restack of a gauge already in its place changes nothing.
    if (was == static_cast<size_t>(std::find(stack_.begin(), stack_.end(), id) - stack_.begin()) &&
        was_topmost == w->topmost)
        return;
    if (w->surface && !w->menu && w->on_overlay != w->topmost) {
        unmap(*w);
        map(*w);
    }
    keep_order();
}

// Top down: a window under one it overlaps must have been made after it.
void WaylandDriver::keep_order() {
    for (auto upper = stack_.rbegin(); upper != stack_.rend(); ++upper) {
        NativeWindow &u = *windows_.at(*upper);
        if (!u.surface || u.menu) continue;
        for (auto lower = upper + 1; lower != stack_.rend(); ++lower) {
            NativeWindow &l = *windows_.at(*lower);
            if (!l.surface || l.menu || l.on_overlay != u.on_overlay || l.mapped_at > u.mapped_at) continue;
            if (l.rect.intersected(u.rect).empty()) continue;
            unmap(l);
            map(l);
        }
    }
}

// The compositor keeps every surface's pixels, so nothing is lost when a
// window goes; but the layer repaints what a window uncovers, as on every
// other display, and so it is told.
void WaylandDriver::expose_under(const NativeWindow &w, const Rect &area) {
    for (const NativeId id : stack_) {
        if (id == w.id) break;
        const NativeWindow &o = *windows_.at(id);
        if (!o.surface) continue;
        const Rect lost = o.rect.intersected(area);
        if (lost.empty()) continue;
        Event e;
        e.kind = Event::Kind::Expose;
        e.window = id;
        e.area = {lost.left - o.rect.left, lost.top - o.rect.top, lost.right - o.rect.left, lost.bottom - o.rect.top};
        pending_.push_back(e);
    }
}

}  // namespace plat::wayland
