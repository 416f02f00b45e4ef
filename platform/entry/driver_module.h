// The real displays' drivers, each loaded from its module when the entry
// chooses it.
#pragma once

#include <memory>
#include <string>

#include "driver/driver.h"
#include "driver/module.h"

namespace plat {

struct DriverChoice {
    const char *name;  // "x11", "wayland": the module is voltrim-NAME.so
    const char *what;  // "the X11 driver", for messages
    bool built;        // by this build (VOLTRIM_X11, VOLTRIM_WAYLAND)
};

inline constexpr DriverChoice kX11{"x11", "the X11 driver", VOLTRIM_HAVE_X11};
inline constexpr DriverChoice kWayland{"wayland", "the Wayland driver", VOLTRIM_HAVE_WAYLAND};

// The driver the module makes for `request`, or nothing with `error` and
// `refusal` set; a module that is missing or broken is named in the error,
// with the driver, and refused as Other. A module that made no driver is
// unloaded again, so the next choice maps nothing of it.
[[nodiscard]] std::unique_ptr<Driver> open_driver_module(const DriverChoice &choice, DriverModuleRequest request,
                                                         std::string &error, DriverRefusal &refusal);

}  // namespace plat
