// The layer's own settings, from environment variables (the program itself
// takes none). Each is documented in the README.
#pragma once

#include <optional>
#include <string>

#include "core/geometry.h"
#include "driver/driver.h"
#include "entry/setting_docs.h"

namespace plat {

struct Settings {
    std::string driver;                             // VOLTRIM_DRIVER: "auto", "x11", "wayland" or "headless"
    std::string power_trace;                        // VOLTRIM_POWER_TRACE: replay this trace file
    std::string power_root = kDefaultPowerRoot;     // VOLTRIM_POWER_ROOT, an existing folder when set
    int cells = 0;                                  // VOLTRIM_CELLS: 1 to 8, or 0 for auto
    Size screen{240, 320};                          // VOLTRIM_SCREEN, headless
    bool indicator = true;                          // VOLTRIM_INDICATOR, headless
    Millis run_for = 10'000;                        // VOLTRIM_RUN_FOR (seconds), headless
    std::string screenshot = "voltrim-screen.png";  // VOLTRIM_SCREENSHOT, headless
    int scale = 2;                                  // VOLTRIM_SCREENSHOT_SCALE, headless
    int display_scale = kAutoScale;                 // VOLTRIM_SCALE, x11 and wayland
    bool whole_monitor = false;                     // VOLTRIM_AREA=monitor (not workarea), x11
    std::string output;                             // VOLTRIM_OUTPUT: an output's name, wayland
};

// Reads the settings; on a bad value says which setting and why.
[[nodiscard]] std::optional<Settings> read_settings(std::string &error);

}  // namespace plat
