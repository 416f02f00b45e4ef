// The program's screen is the output's usable area: what a layer surface
// anchored to all four edges, with no exclusive zone of its own, is given.
// The usable area's surface is one that never gets a buffer: sway and KWin
// configure an unmapped layer surface whenever they arrange its output, so a
// panel coming or going is heard at once, and nothing is drawn for it.
#include <wayland-client.h>

#include "layer-shell-client.h"
#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_area_configure(void *data, zwlr_layer_surface_v1 *, uint32_t serial, uint32_t width, uint32_t height) {
    static_cast<WaylandDriver *>(data)->area_configured(serial, {static_cast<int>(width), static_cast<int>(height)});
}
void on_area_closed(void *data, zwlr_layer_surface_v1 *) { static_cast<WaylandDriver *>(data)->area_closed(); }
const zwlr_layer_surface_v1_listener kAreaListener{on_area_configure, on_area_closed};

}  // namespace

void WaylandDriver::make_area_surface() {
    UsableArea &a = area_;
    a.surface = wl_compositor_create_surface(connection_->compositor);
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy *>(a.surface), this);
    a.layer = zwlr_layer_shell_v1_get_layer_surface(connection_->layer_shell, a.surface, output_,
                                                    ZWLR_LAYER_SHELL_V1_LAYER_TOP, "voltrim-screen");
    zwlr_layer_surface_v1_add_listener(a.layer, &kAreaListener, this);
    zwlr_layer_surface_v1_set_anchor(a.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(a.layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(a.layer, 0);
    wl_surface_commit(a.surface);
}

bool WaylandDriver::make_area(std::string &error) {
    UsableArea &a = area_;
    make_area_surface();
    // Configured in answer to this commit, before the roundtrip ends.
    for (int round = 0; round < 4 && !a.configured; ++round)
        if (wl_display_roundtrip(connection_->display()) < 0) break;
    if (!a.configured || a.size.width <= 0 || a.size.height <= 0) {
        error = "the Wayland compositor at " + connection_->name() + " gave the program no area of its output";
        return false;
    }
    return true;
}

// Acknowledged, never committed: a commit would ask for another configure,
// and a buffer would map it.
void WaylandDriver::area_configured(uint32_t serial, Size size) {
    UsableArea &a = area_;
    zwlr_layer_surface_v1_ack_configure(a.layer, serial);
    const bool changed = a.configured && size != a.size;
    if (a.configured && !changed) return;
    a.size = size;
    a.configured = true;
    if (changed) {
        Event e;
        e.kind = Event::Kind::ScreenChanged;
        e.size = size;
        pending_.push_back(e);
    }
}

// Made again at the next wait, as a window is.
void WaylandDriver::area_closed() {
    zwlr_layer_surface_v1_destroy(area_.layer);
    wl_surface_destroy(area_.surface);
    area_.layer = nullptr;
    area_.surface = nullptr;
}

bool WaylandDriver::start(std::string &error) {
    listen_to_seat();
    connection_->on_output_removed = [this](wl_output *output) { output_removed(output); };
    connection_->on_output_ready = [this](const Connection::Output &output) { output_ready(output); };
    return make_area(error);
}

NativeId WaylandDriver::window_on(wl_surface *surface, Point &origin) const {
    origin = {0, 0};
    if (!surface) return 0;
    for (const auto &[id, w] : windows_) {
        if (w->surface != surface) continue;
        if (!grab_ || grab_ == id) return id;
        auto menu = windows_.find(grab_);
        if (menu == windows_.end()) return id;
        origin = {menu->second->rect.left - w->rect.left, menu->second->rect.top - w->rect.top};
        return grab_;
    }
    return 0;
}

}  // namespace plat::wayland
