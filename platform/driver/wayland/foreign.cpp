// Other programs' windows.
#include "wayland_driver_impl.h"

namespace plat::wayland {

std::optional<ForeignId> WaylandDriver::find_foreign(const std::u16string &, const std::u16string *) {
    return std::nullopt;
}
void WaylandDriver::show_foreign(ForeignId, bool) {}
void WaylandDriver::restack_foreign(ForeignId, ZPlace) {}
bool WaylandDriver::foreign_exists(ForeignId) { return false; }

}  // namespace plat::wayland
