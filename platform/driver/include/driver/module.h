// What the entry and a driver's module (a shared object loaded only for the
// display the entry chose, so a gauge maps that display's libraries alone)
// hand each other. The module carries its own copy of the C++ runtime, so
// only plain data crosses, besides the driver itself, whose class both
// sides build from the same header.
#pragma once

namespace plat {

class Driver;

// Why a module made no driver, where the entry's choice depends on it.
enum class DriverRefusal : int {
    None,
    NoDisplay,     // nothing answers where the display is named
    NoLayerShell,  // a Wayland compositor without layer-shell
    BadSetting,    // a setting names what the display does not have (VOLTRIM_OUTPUT)
    OtherBuild,    // the module is not of the binary's build
    Other,
};

struct DriverModuleRequest {
    const char *build;  // the binary's build (kDriverModuleBuild): a module of another refuses
    int scale;
    bool whole_monitor;  // x11: the whole monitor, not the work area
    const char *output;  // wayland: the output asked for, or ""
};

struct DriverModuleAnswer {
    Driver *driver = nullptr;  // the caller's once made; null on failure, with `error`
    DriverRefusal refusal = DriverRefusal::None;
    char error[1024] = {};
};

// The one symbol a module exports.
inline constexpr char kDriverModuleSymbol[] = "voltrim_driver_open";
using DriverModuleOpen = void(const DriverModuleRequest *request, DriverModuleAnswer *answer);

}  // namespace plat
