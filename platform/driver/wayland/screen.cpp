// The program's screen is the output's usable area: what a layer surface
// anchored to all four edges, with no exclusive zone of its own, is given.
// The catcher is such a surface, transparent and on the layer under ours;
// it takes no input except while a menu grabs the pointer, when a tap that
// misses our windows lands on it and goes to the menu, as a grab would.
#include <wayland-client.h>

#include "layer-shell-client.h"
#include "viewporter-client.h"
#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_catcher_configure(void *data, zwlr_layer_surface_v1 *, uint32_t serial, uint32_t width, uint32_t height) {
    static_cast<WaylandDriver *>(data)->catcher_configured(serial, {static_cast<int>(width), static_cast<int>(height)});
}
void on_catcher_closed(void *, zwlr_layer_surface_v1 *) {}
const zwlr_layer_surface_v1_listener kCatcherListener{on_catcher_configure, on_catcher_closed};

}  // namespace

bool WaylandDriver::make_catcher(std::string &error) {
    Catcher &c = catcher_;
    c.surface = wl_compositor_create_surface(connection_->compositor);
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy *>(c.surface), this);
    c.layer = zwlr_layer_shell_v1_get_layer_surface(connection_->layer_shell, c.surface, output_,
                                                    ZWLR_LAYER_SHELL_V1_LAYER_TOP, "voltrim-screen");
    zwlr_layer_surface_v1_add_listener(c.layer, &kCatcherListener, this);
    zwlr_layer_surface_v1_set_anchor(c.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(c.layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(c.layer, 0);
    if (connection_->viewporter) c.viewport = wp_viewporter_get_viewport(connection_->viewporter, c.surface);
    set_catching(false);
    // Configured in answer to this commit, before the roundtrip ends.
    for (int round = 0; round < 4 && !c.configured; ++round)
        if (wl_display_roundtrip(connection_->display()) < 0) break;
    if (!c.configured || c.size.width <= 0 || c.size.height <= 0) {
        error = "the Wayland compositor at " + connection_->name() + " gave the program no area of its output";
        return false;
    }
    return true;
}

void WaylandDriver::catcher_configured(uint32_t serial, Size size) {
    Catcher &c = catcher_;
    zwlr_layer_surface_v1_ack_configure(c.layer, serial);
    const bool changed = c.configured && size != c.size;
    if (c.configured && !changed) return;  // as for the windows: no commit to go round
    c.size = size;
    c.configured = true;
    std::string error;
    wl_buffer *buffer = nullptr;
    if (c.buffer.ensure(connection_->shm, {1, 1}, true, error)) {
        // One transparent pixel, stretched over the area where it can be.
        if (uint32_t *pixel = c.buffer.take(buffer)) *pixel = 0;
        if (c.viewport && size.width > 0 && size.height > 0)
            wp_viewport_set_destination(c.viewport, size.width, size.height);
        if (buffer) {
            wl_surface_attach(c.surface, buffer, 0, 0);
            wl_surface_damage_buffer(c.surface, 0, 0, 1, 1);
        }
    }
    wl_surface_commit(c.surface);
    if (changed) {
        Event e;
        e.kind = Event::Kind::ScreenChanged;
        e.size = size;
        pending_.push_back(e);
    }
}

void WaylandDriver::set_catching(bool on) {
    Catcher &c = catcher_;
    if (!c.surface) return;
    wl_region *region = nullptr;  // null: the whole surface
    if (!on) region = wl_compositor_create_region(connection_->compositor);
    wl_surface_set_input_region(c.surface, region);
    if (region) wl_region_destroy(region);
    wl_surface_commit(c.surface);
}

bool WaylandDriver::start(std::string &error) {
    listen_to_seat();
    return make_catcher(error);
}

NativeId WaylandDriver::window_on(wl_surface *surface, Point &origin) const {
    origin = {0, 0};
    if (surface && surface == catcher_.surface) {
        if (!grab_) return 0;
        auto it = windows_.find(grab_);
        if (it == windows_.end()) return 0;
        origin = {it->second->rect.left, it->second->rect.top};
        return grab_;
    }
    for (const auto &[id, w] : windows_)
        if (w->surface == surface) return id;
    return 0;
}

}  // namespace plat::wayland
