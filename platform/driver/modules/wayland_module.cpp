// The Wayland driver as a module of its own: libwayland-client and
// xkbcommon are mapped only by a gauge that runs on Wayland.
#include "answer.h"
#include "wayland/wayland_driver.h"

namespace {

plat::DriverRefusal refusal_of(plat::WaylandRefusal r) {
    switch (r) {
    case plat::WaylandRefusal::None: return plat::DriverRefusal::None;
    case plat::WaylandRefusal::NoCompositor: return plat::DriverRefusal::NoDisplay;
    case plat::WaylandRefusal::NoLayerShell: return plat::DriverRefusal::NoLayerShell;
    case plat::WaylandRefusal::NoSuchOutput: return plat::DriverRefusal::BadSetting;
    default: return plat::DriverRefusal::Other;
    }
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void voltrim_driver_open(const plat::DriverModuleRequest *request,
                                                                   plat::DriverModuleAnswer *answer) {
    if (!plat::modules::same_build(*request, *answer)) return;
    std::string error;
    plat::WaylandRefusal refusal = plat::WaylandRefusal::None;
    auto driver = plat::make_wayland_driver("", error, refusal, request->scale, request->output);
    answer->refusal = refusal_of(refusal);
    plat::modules::give(std::move(driver), error, *answer);
}
