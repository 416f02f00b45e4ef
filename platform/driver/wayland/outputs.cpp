// Outputs as they come and go. When the output the program is on goes, its
// surfaces are made again on the compositor's choice at once, and the screen
// it is told is that output's usable area; when the output asked for by name
// comes back, they move back to it. A surface that enters an output of
// another scale has the program's pixels drawn at that scale from the next
// frame on (unless a scale was asked for).
#include <wayland-client.h>

#include <algorithm>

#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_enter(void *data, wl_surface *, wl_output *output) {
    static_cast<WaylandDriver *>(data)->surface_entered(output);
}
void on_leave(void *, wl_surface *, wl_output *) {}
const wl_surface_listener kSurfaceListener{on_enter, on_leave};

}  // namespace

void WaylandDriver::follow_outputs(wl_surface *surface) { wl_surface_add_listener(surface, &kSurfaceListener, this); }

void WaylandDriver::surface_entered(wl_output *output) {
    shown_on_ = output;
    for (const Connection::Output &o : connection_->outputs)
        if (o.output == output) set_scale(o.scale);
}

void WaylandDriver::set_scale(int scale) {
    if (!auto_scale_) return;
    scale = std::clamp(scale, 1, kMaxScale);
    if (scale == scale_) return;
    scale_ = scale;
    for (auto &[id, w] : windows_) {
        w->dirty = Rect::of({0, 0}, w->pixels_size);
        draw(*w);
    }
}

void WaylandDriver::output_removed(wl_output *output) {
    if (shown_on_ == output) shown_on_ = nullptr;
    if (output == output_ || !output_) move_to_output(nullptr);
}

void WaylandDriver::output_ready(const Connection::Output &output) {
    if (output.output == shown_on_) set_scale(output.scale);
    if (!output_name_.empty() && output.name == output_name_ && output.output != output_) move_to_output(output.output);
}

// Every surface made again for that output (null: the compositor's
// choice); an open menu closes, as it would when its screen went.
void WaylandDriver::move_to_output(wl_output *output) {
    output_ = output;
    for (auto &[id, w] : windows_) {
        if (!w->menu) continue;
        unmap(*w);
        menu_dismissed(*w);
    }
    if (area_.surface) area_closed();
    make_area_surface();
    for (auto &[id, w] : windows_) {
        if (!w->surface) continue;
        unmap(*w);
        follow_visibility(*w);
    }
}

}  // namespace plat::wayland
