/*
 * Turns the process environment into one Settings value, or into a message naming the variable at
 * fault. Variables are read in a fixed order and the first bad value ends the reading, so a run
 * reports one mistake at most. An unset or empty variable leaves the struct's default, except for
 * the driver, whose default is set here. Numbers are range-checked as long before they are
 * narrowed to their fields.
 */
#include "entry/settings.h"

#include <sys/stat.h>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/font.h"

namespace plat {

namespace {

// An empty value counts as unset, so VOLTRIM_CELLS= gives the default and not an error.
const char *env(const char *name) {
    const char *v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// The one reading of a number for every numeric setting: decimal digits and
// nothing else, so " 2" and "+2" are refused as "2 " is.
[[nodiscard]] bool parse_int(std::string_view s, long lo, long hi, long &out) {
    // from_chars accepts a leading minus, so the first character is checked here.
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // For "12a" the parse stops at the a, so end falls short and the value is refused. A number
    // too big for long is reported in ec.
    if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

[[nodiscard]] bool parse_size(std::string_view s, Size &out) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    long width, height;
    // The split is at the first x, so "240x320x2" leaves "320x2" as the height and fails, as does
    // the empty width of "x320".
    if (!parse_int(s.substr(0, x), 1, 16384, width) || !parse_int(s.substr(x + 1), 1, 16384, height)) return false;
    out = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

std::string bad(const char *name, const char *value, const std::string &expected) {
    return std::string(name) + "=" + value + ": expected " + expected;
}

}  // namespace

std::optional<Settings> read_settings(std::string &error) {
    Settings s;
    s.driver = "auto";
    if (const char *v = env("VOLTRIM_DRIVER")) {
        s.driver = v;
        if (s.driver != "auto" && s.driver != "x11" && s.driver != "wayland" && s.driver != "headless")
            return error = bad("VOLTRIM_DRIVER", v, "auto, x11, wayland or headless"), std::nullopt;
    }
    if (const char *v = env("VOLTRIM_POWER_TRACE")) s.power_trace = v;
    if (const char *v = env("VOLTRIM_POWER_ROOT")) {
        // stat follows symbolic links, so a link to a folder is accepted.
        struct stat st {};
        if (::stat(v, &st) != 0 || !S_ISDIR(st.st_mode))
            return error = bad("VOLTRIM_POWER_ROOT", v, "an existing folder"), std::nullopt;
        s.power_root = v;
    }
    // "auto" skips the parse and leaves cells at 0, the value that means auto.
    if (const char *v = env("VOLTRIM_CELLS"); v && std::strcmp(v, "auto") != 0) {
        long cells;
        if (!parse_int(v, 1, 8, cells)) return error = bad("VOLTRIM_CELLS", v, "auto or 1 to 8"), std::nullopt;
        s.cells = static_cast<int>(cells);
    }
    if (const char *v = env("VOLTRIM_SCREEN"); v && !parse_size(v, s.screen))
        return error = bad("VOLTRIM_SCREEN", v, "WIDTHxHEIGHT, e.g. 240x320"), std::nullopt;
    if (const char *v = env("VOLTRIM_INDICATOR")) {
        long on;
        if (!parse_int(v, 0, 1, on)) return error = bad("VOLTRIM_INDICATOR", v, "0 or 1"), std::nullopt;
        s.indicator = on == 1;
    }
    if (const char *v = env("VOLTRIM_RUN_FOR")) {
        long seconds;
        // The cap is ten 365-day years, 315,360,000 seconds, which becomes 315,360,000,000 ms
        // below, more than 32 bits hold.
        if (!parse_int(v, 0, 10L * 365 * 86400, seconds))
            return error = bad("VOLTRIM_RUN_FOR", v, "whole seconds of virtual time"), std::nullopt;
        s.run_for = seconds * 1000;
    }
    if (const char *v = env("VOLTRIM_SCALE"); v && std::strcmp(v, "auto") != 0) {
        long scale;
        if (!parse_int(v, 1, kMaxScale, scale))
            return error = bad("VOLTRIM_SCALE", v, "auto or a whole number from 1 to " + std::to_string(kMaxScale)),
                   std::nullopt;
        s.display_scale = static_cast<int>(scale);
    }
    if (const char *v = env("VOLTRIM_AREA")) {
        if (std::strcmp(v, "monitor") != 0 && std::strcmp(v, "workarea") != 0)
            return error = bad("VOLTRIM_AREA", v, "workarea or monitor"), std::nullopt;
        s.whole_monitor = std::strcmp(v, "monitor") == 0;
    }
    // The font is only checked here, so a bad one stops the start; its path is not kept in
    // Settings.
    if (const char *v = env("VOLTRIM_FONT")) {
        if (const std::string why = font_file_trouble(v); !why.empty())
            return error = std::string("VOLTRIM_FONT=") + v + ": not a font file it can load (" + why + ")",
                   std::nullopt;
    }
    if (const char *v = env("VOLTRIM_OUTPUT")) s.output = v;
    if (const char *v = env("VOLTRIM_SCREENSHOT")) s.screenshot = v;
    if (const char *v = env("VOLTRIM_SCREENSHOT_SCALE")) {
        long scale;
        if (!parse_int(v, 1, 16, scale)) return error = bad("VOLTRIM_SCREENSHOT_SCALE", v, "1 to 16"), std::nullopt;
        s.scale = static_cast<int>(scale);
    }
    return s;
}

}  // namespace plat
