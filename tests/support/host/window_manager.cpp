#include "window_manager.h"

#include <fstream>

namespace voltrim_test {

namespace {

struct Manager {
    const char *name;
    std::vector<std::string> argv;  // "@" is the configuration file written below
    const char *config;             // nullptr: its own defaults
    const char *program;            // the one that must be installed
};

// i3 without a configuration asks for one; awesome's default has a bar at
// the top, and a client shows only on a tag. Both keep i3's and awesome's
// own ways with the focus.
constexpr const char *kI3 = "# i3 config file (v4)\nfont pango:monospace 8\n";
constexpr const char *kAwesome = R"(local awful = require("awful")
local gears = require("gears")
require("awful.autofocus")
awful.layout.layouts = { awful.layout.suit.floating }
local click = gears.table.join(awful.button({}, 1, function(c) c:emit_signal("request::activate", "mouse_click", { raise = true }) end))
awful.rules.rules = { { rule = {}, properties = { focus = awful.client.focus.filter, raise = true, buttons = click } } }
client.connect_signal("mouse::enter", function(c) c:emit_signal("request::activate", "mouse_enter", { raise = false }) end)
awful.screen.connect_for_each_screen(function(s) awful.tag({ "1" }, s, awful.layout.layouts[1]) end)
)";

const std::vector<Manager> &managers() {
    static const std::vector<Manager> all{
        {"openbox", {"openbox"}, nullptr, "openbox"},
        {"fluxbox", {"fluxbox"}, nullptr, "fluxbox"},
        {"icewm", {"icewm"}, nullptr, "icewm"},
        // Its settings come through Xfconf, which needs a session bus.
        {"xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}, nullptr, "xfwm4"},
        {"i3", {"i3", "-c", "@"}, kI3, "i3"},
        {"awesome", {"awesome", "-c", "@"}, kAwesome, "awesome"},
    };
    return all;
}

const Manager *manager(const std::string &name) {
    for (const Manager &m : managers())
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

std::string window_manager_missing(const std::string &name) {
    const Manager *m = manager(name);
    if (!m) return name + " is not a window manager the tests know";
    const std::string missing = missing_tool({m->argv.front(), m->program});
    return missing.empty() ? "" : missing + " is not installed";
}

std::unique_ptr<Process> start_window_manager(const std::string &name, const std::string &display,
                                              const std::string &dir, std::string &error) {
    const Manager *m = manager(name);
    if (!m) {
        error = window_manager_missing(name);
        return nullptr;
    }
    std::vector<std::string> argv = m->argv;
    if (m->config) {
        const std::string path = dir + "/" + name + ".config";
        std::ofstream(path) << m->config;
        for (std::string &a : argv)
            if (a == "@") a = path;
    }
    // Its own home: what it writes there on a first start stays with the test.
    return Process::start(argv, {"DISPLAY=" + display, "HOME=" + dir, "NO_AT_BRIDGE=1"}, dir + "/" + name + ".out",
                          dir + "/" + name + ".err", error, true);
}

}  // namespace voltrim_test
