#include "entry/settings.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

const char *env(const char *name) {
    const char *v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

bool parse_int(const char *s, long lo, long hi, long &out) {
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parse_size(const char *s, Size &out) {
    const char *x = std::strchr(s, 'x');
    if (!x) return false;
    const std::string w(s, x);
    long width, height;
    if (!parse_int(w.c_str(), 1, 16384, width) || !parse_int(x + 1, 1, 16384, height)) return false;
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
        struct stat st {};
        if (::stat(v, &st) != 0 || !S_ISDIR(st.st_mode))
            return error = bad("VOLTRIM_POWER_ROOT", v, "an existing folder"), std::nullopt;
        s.power_root = v;
    }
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
