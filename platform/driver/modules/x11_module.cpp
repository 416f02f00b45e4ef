// The X11 driver as a module of its own: libX11 and its extensions are
// mapped only by a gauge that runs on X.
#include "answer.h"
#include "x11/x11_driver.h"

extern "C" [[gnu::visibility("default")]] void voltrim_driver_open(const plat::DriverModuleRequest *request,
                                                                   plat::DriverModuleAnswer *answer) {
    if (!plat::modules::same_build(*request, *answer)) return;
    std::string error;
    auto driver = plat::make_x11_driver("", error, request->scale, request->whole_monitor);
    if (!driver) answer->refusal = plat::DriverRefusal::NoDisplay;
    plat::modules::give(std::move(driver), error, *answer);
}
