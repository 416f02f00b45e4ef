// Other programs' windows, as the session's registry has them, and what
// they ask of ours.
#include <wayland-client.h>

#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_settled(void *data, wl_callback *, uint32_t) { static_cast<WaylandDriver *>(data)->registry_settled(); }
const wl_callback_listener kSettled{on_settled};

}  // namespace

void WaylandDriver::CallbackDone::operator()(wl_callback *callback) const { wl_callback_destroy(callback); }

std::optional<ForeignId> WaylandDriver::find_foreign(const std::u16string &class_name, const std::u16string *title) {
    return registry_.find(class_name, title);
}

void WaylandDriver::show_foreign(ForeignId id, bool visible) { registry_.hide(id, !visible); }

// Its owner keeps it on its layer, above every ordinary window already.
void WaylandDriver::restack_foreign(ForeignId id, ZPlace place) {
    if (place == ZPlace::Top || place == ZPlace::TopMost) registry_.raise(id);
}

bool WaylandDriver::foreign_exists(ForeignId id) { return registry_.exists(id); }

// Other programs hide and show our windows as fast as they like; the
// compositor takes each map and unmap in its own time. So the windows
// follow them one change at a time, the next once the compositor has
// answered the last: a flood while it is stopped comes to its last state.
void WaylandDriver::follow_registry() {
    if (registry_sync_) return;
    bool changed = false;
    for (auto &[id, w] : windows_) {
        const bool was = w->surface != nullptr;
        follow_visibility(*w);
        changed = changed || was != (w->surface != nullptr);
    }
    keep_order();
    if (!changed) return;
    registry_sync_.reset(wl_display_sync(connection_->display()));
    wl_callback_add_listener(registry_sync_.get(), &kSettled, this);
}

void WaylandDriver::registry_settled() {
    registry_sync_.reset();
    follow_registry();
}

}  // namespace plat::wayland
