/*
 * Reads a WAYLAND_DEBUG log line by line, keeping no state between calls. One walker tracks which
 * wl_surface currently belongs to a layer surface scope, and the commit and output readers match
 * requests and events against it. The popup and pointer readers share a simpler search that
 * ignores the scope and keeps the last match.
 */
#include "protocol_log.h"

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

namespace wayland_test {

namespace {

const std::regex kMade(R"re(get_layer_surface\(new id \S+, (wl_surface@\d+), \S+, \d+, "([^"]*)"\))re");

// Calls `f` with each line and, once it names one, the surface of `scope`.
template <typename F>
void each_line(const std::string &log, const std::string &scope, F &&f) {
    std::string surface;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Group 2 is the scope and group 1 the surface. The surface is replaced before `f` runs,
        // so `f` sees the new one on the very line that makes it.
        const bool made = std::regex_search(line, m, kMade) && m[2] == scope;
        if (made) surface = m[1];
        f(line, surface, made);
    }
}

}  // namespace

std::vector<Commit> commits_of(const std::string &log, const std::string &scope) {
    static const std::regex request(R"re(-> (wl_surface@\d+)\.(\w+)\(([^)]*)\))re");
    static const std::regex done(R"re(\] (wl_callback@\d+)\.done\()re");
    std::string in_flight;
    std::vector<Commit> out;
    Commit next;
    each_line(log, scope, [&](const std::string &line, const std::string &surface, bool) {
        std::smatch m;
        // Callbacks belong to no surface in the log, so this is tested before the surface filter,
        // by the id saved at the last frame request.
        if (std::regex_search(line, m, done) && m[1] == in_flight) {
            in_flight.clear();
            return;
        }
        if (surface.empty() || !std::regex_search(line, m, request) || m[1] != surface) return;
        const std::string what = m[2], args = m[3];
        if (what == "damage_buffer") {
            int x = 0, y = 0, w = 0, h = 0;
            std::sscanf(args.c_str(), "%d, %d, %d, %d", &x, &y, &w, &h);
            // The request gives a size, the Rect takes edges: "10, 4, 20, 8" becomes {10, 4, 30,
            // 12}.
            next.damage = next.damage.united({x, y, x + w, y + h});
        } else if (what == "frame") {
            ++next.frames;
            // Tested before `in_flight` is overwritten, or each request would count itself.
            next.over_flight = next.over_flight || !in_flight.empty();
            in_flight = args.substr(args.find("wl_callback@"));
        } else if (what == "commit") {
            // Damage and frames gathered since the previous commit belong to this one; a bare
            // commit is still recorded.
            out.push_back(next);
            next = {};
        }
    });
    return out;
}

std::string output_of(const std::string &log, const std::string &scope) {
    static const std::regex named(R"re(\] (wl_output@\d+)\.name\("([^"]*)"\))re");
    static const std::regex entered(R"re(\] (wl_surface@\d+)\.enter\((wl_output@\d+)\))re");
    std::map<std::string, std::string> names;
    std::string on;
    each_line(log, scope, [&](const std::string &line, const std::string &surface, bool made) {
        std::smatch m;
        if (made) on.clear();
        if (std::regex_search(line, m, named)) names[m[1]] = m[2];
        // An output whose name has not been logged yet gives "".
        if (std::regex_search(line, m, entered) && m[1] == surface) on = names[m[2]];
    });
    return on;
}

namespace {

// The first group of the last line that matches.
std::string last_of(const std::string &log, const std::regex &what) {
    std::string out;
    each_line(log, "", [&](const std::string &line, const std::string &, bool) {
        std::smatch m;
        if (std::regex_search(line, m, what)) out = m[1];
    });
    return out;
}

}  // namespace

std::string last_popup(const std::string &log) {
    static const std::regex made(R"re(get_xdg_surface\(new id \S+, (wl_surface@\d+)\))re");
    return last_of(log, made);
}

std::string pointer_on(const std::string &log) {
    static const std::regex entered(R"re(\] wl_pointer@\d+\.enter\(\d+, (wl_surface@\d+),)re");
    return last_of(log, entered);
}

}  // namespace wayland_test
