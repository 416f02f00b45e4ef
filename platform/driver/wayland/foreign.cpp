// Other programs' windows, as the session's registry has them.
#include "wayland_driver_impl.h"

namespace plat::wayland {

std::optional<ForeignId> WaylandDriver::find_foreign(const std::u16string &class_name, const std::u16string *title) {
    return registry_.find(class_name, title);
}

void WaylandDriver::show_foreign(ForeignId id, bool visible) { registry_.hide(id, !visible); }

// Its owner keeps it on its layer, above every ordinary window already.
void WaylandDriver::restack_foreign(ForeignId id, ZPlace place) {
    if (place == ZPlace::Top || place == ZPlace::TopMost) registry_.raise(id);
}

bool WaylandDriver::foreign_exists(ForeignId id) { return registry_.exists(id); }

}  // namespace plat::wayland
