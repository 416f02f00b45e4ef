#include "entry/launch.h"

#include <cstdio>
#include <cstdlib>

#include "core/context.h"
#include "entry/command_line.h"
#include "entry/settings.h"
#include "gdi/png.h"
#include "headless/device.h"
#include "headless/free_run.h"
#include "power/sysfs.h"
#include "power/trace.h"
#include "res/resources.h"
#ifdef VOLTRIM_HAVE_X11
#include "x11/x11_driver.h"
#endif
#ifdef VOLTRIM_HAVE_WAYLAND
#include "wayland/wayland_driver.h"
#endif

namespace plat {

namespace {

char16_t empty_command_line[1] = {0};

int fail(const std::string &message) {
    std::fprintf(stderr, "voltrim: %s\n", message.c_str());
    return 1;
}

int run(Driver &driver, std::unique_ptr<PowerSource> power, WinMainFunction entry,
        std::span<const EmbeddedResource> resources) {
    Context context(driver);
    context.set_power(std::move(power));
    context.set_resources(resources);
    ContextScope scope(context);
    // What a program started normally is given, as the desktop gives it.
    return entry(context.module(), nullptr, empty_command_line, SW_SHOWDEFAULT);
}

int run_headless(const Settings &s, std::unique_ptr<PowerSource> power, WinMainFunction entry,
                 std::span<const EmbeddedResource> resources) {
    headless::Device device({s.screen, s.indicator});
    bool saved = true;
    headless::FreeRun director(s.run_for, [&] {
        std::string error;
        const Surface screen = device.screenshot();
        saved = write_png(s.screenshot, screen, screen.bounds(), s.scale, error);
        if (saved)
            std::fprintf(stderr, "voltrim: virtual device screenshot after %lld s: %s\n",
                         static_cast<long long>(s.run_for / 1000), s.screenshot.c_str());
        else std::fprintf(stderr, "voltrim: VOLTRIM_SCREENSHOT: %s\n", error.c_str());
    });
    headless::HeadlessDriver driver(device, director);
    const int code = run(driver, std::move(power), entry, resources);
    // What was asked for was not made: that is a failure whatever the program said.
    return saved ? code : 1;
}

const char *env(const char *name) {
    const char *v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// The driver VOLTRIM_DRIVER names, or for auto the first that fits this
// session: Wayland with layer-shell, X11 (XWayland too), the virtual device.
// Nothing with `error` empty means the virtual device; nothing with an
// error, no driver at all.
std::unique_ptr<Driver> open_driver(const Settings &s, std::string &error) {
    const bool automatic = s.driver == "auto";
    if (s.driver == "headless" || (automatic && !env("WAYLAND_DISPLAY") && !env("DISPLAY"))) return nullptr;
    if (s.driver == "wayland" || (automatic && env("WAYLAND_DISPLAY"))) {
#ifdef VOLTRIM_HAVE_WAYLAND
        WaylandRefusal refusal = WaylandRefusal::None;
        if (auto driver = make_wayland_driver("", error, refusal, s.display_scale, s.output)) return driver;
        if (!automatic) return error = "VOLTRIM_DRIVER=wayland: " + error, nullptr;
        if (refusal == WaylandRefusal::NoSuchOutput) return nullptr;  // a setting at fault: no other desktop instead
        // Said once: under XWayland the gauge works, but its boxes cannot
        // hold the keyboard against the compositor's own clients.
        if (env("DISPLAY"))
            std::fprintf(stderr, "voltrim: %s; using X11 on DISPLAY=%s instead\n", error.c_str(), env("DISPLAY"));
        else std::fprintf(stderr, "voltrim: %s; using the virtual device instead\n", error.c_str());
        error.clear();
        if (!env("DISPLAY")) return nullptr;
#else
        if (!automatic) return error = "VOLTRIM_DRIVER=wayland: this build has no Wayland driver", nullptr;
#endif
    }
#ifdef VOLTRIM_HAVE_X11
    return make_x11_driver("", error, s.display_scale, s.whole_monitor);
#else
    if (automatic) return nullptr;
    return error = "VOLTRIM_DRIVER=x11: this build has no X11 driver", nullptr;
#endif
}

}  // namespace

int launch(int argc, char **argv, WinMainFunction entry, std::span<const EmbeddedResource> resources,
           const char *about) {
    if (const std::optional<int> answered = answer_command_line(argc, argv, about)) return *answered;
    std::string error;
    const auto settings = read_settings(error);
    if (!settings) return fail(error);

    std::unique_ptr<PowerSource> power;
    if (!settings->power_trace.empty()) {
        power = load_trace(settings->power_trace, error);
        if (!power) return fail("VOLTRIM_POWER_TRACE: " + error);
    } else {
        auto sysfs = std::make_unique<SysfsSource>(SysfsOptions{settings->power_root, settings->cells});
        if (sysfs->finds_no_battery())
            std::fprintf(stderr, "voltrim: no battery found under %s\n", settings->power_root.c_str());
        power = std::move(sysfs);
    }

    std::unique_ptr<Driver> driver = open_driver(*settings, error);
    if (!driver && error.empty()) return run_headless(*settings, std::move(power), entry, resources);
    if (!driver) return fail(error);
    return run(*driver, std::move(power), entry, resources);
}

}  // namespace plat
