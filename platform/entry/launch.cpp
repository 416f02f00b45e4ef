#include "entry/launch.h"

#include <cstdio>
#include <cstdlib>

#include "core/context.h"
#include "driver_module.h"
#include "entry/command_line.h"
#include "entry/settings.h"
#include "gdi/png.h"
#include "headless/device.h"
#include "headless/free_run.h"
#include "power/sysfs.h"
#include "power/trace.h"
#include "res/resources.h"

namespace plat {

namespace {

// An array rather than a literal, because the entry point takes a writable LPWSTR.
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
    // The callback holds `device` and `saved` by reference, so both are declared ahead of the
    // director, and the driver that uses device and director comes last.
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

// A driver of a real display, from its module.
std::unique_ptr<Driver> open_real(const DriverChoice &choice, const Settings &s, std::string &error,
                                  DriverRefusal &refusal) {
    refusal = DriverRefusal::Other;
    if (!choice.built) return error = std::string("this build has no ") + choice.what, nullptr;
    return open_driver_module(choice, {nullptr, s.display_scale, s.whole_monitor, s.output.c_str()}, error, refusal);
}

// The driver VOLTRIM_DRIVER names, or for auto the first that fits this
// session: Wayland with layer-shell, X11 (XWayland too), and the virtual
// device only when no display is named at all. Nothing with `error` empty
// means the virtual device; nothing with an error, no driver at all.
std::unique_ptr<Driver> open_driver(const Settings &s, std::string &error) {
    const char *wayland = env("WAYLAND_DISPLAY");
    const char *x = env("DISPLAY");
    DriverRefusal refusal = DriverRefusal::None;
    if (s.driver == "headless" || (s.driver == "auto" && !wayland && !x)) return nullptr;
    if (s.driver != "auto") {
        const DriverChoice &choice = s.driver == "wayland" ? kWayland : kX11;
        auto driver = open_real(choice, s, error, refusal);
        if (!driver && refusal != DriverRefusal::BadSetting) error = "VOLTRIM_DRIVER=" + s.driver + ": " + error;
        return driver;
    }
    if (wayland) {
        if (auto driver = open_real(kWayland, s, error, refusal)) return driver;
        if (refusal == DriverRefusal::BadSetting) return nullptr;  // a setting at fault: no other desktop instead
        if (!x) {
            error += refusal == DriverRefusal::NoLayerShell
                         ? ", which the gauge needs; an X display would serve instead (set DISPLAY, to XWayland's say)"
                         : "; an X display would serve instead (set DISPLAY, to XWayland's say)";
            return nullptr;
        }
        // Said once: under XWayland the gauge works, but its boxes cannot
        // hold the keyboard against the compositor's own clients.
        std::fprintf(stderr, "voltrim: %s; using X11 on DISPLAY=%s instead\n", error.c_str(), x);
        error.clear();
    }
    return open_real(kX11, s, error, refusal);
}

}  // namespace

int launch(int argc, char **argv, WinMainFunction entry, std::span<const EmbeddedResource> resources,
           const char *about) {
    if (const std::optional<int> answered = answer_command_line(argc, argv, about)) return *answered;
    std::string error;
    const auto settings = read_settings(error);
    if (!settings) return fail(error);

    // What the settings name is checked before the battery is read and
    // before anything is said: a trace, then the display the driver needs.
    std::unique_ptr<PowerSource> power;
    std::unique_ptr<PowerTimeline> trace;
    if (!settings->power_trace.empty()) {
        trace = load_trace(settings->power_trace, error);
        if (!trace) return fail("VOLTRIM_POWER_TRACE: " + error);
    }
    std::unique_ptr<Driver> driver = open_driver(*settings, error);
    if (!driver && !error.empty()) return fail(error);
    // The virtual device's clock starts with the program; a display's does not.
    if (trace && driver) trace->start_at(driver->now());
    power = std::move(trace);

    if (!power) {
        auto sysfs = std::make_unique<SysfsSource>(SysfsOptions{settings->power_root, settings->cells});
        if (sysfs->finds_no_battery())
            std::fprintf(stderr, "voltrim: no battery found under %s\n", settings->power_root.c_str());
        power = std::move(sysfs);
    }
    if (!driver) return run_headless(*settings, std::move(power), entry, resources);
    return run(*driver, std::move(power), entry, resources);
}

}  // namespace plat
