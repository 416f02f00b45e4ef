// What a client's WAYLAND_DEBUG log says it sent and heard, for the tests
// that look at the protocol itself: the commits of a surface, the output a
// surface is on, the popups it made.
#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"

namespace wayland_test {

struct Commit {
    plat::Rect damage;
    int frames = 0;            // frame callbacks asked for with it
    bool over_flight = false;  // asked while the last one was not done
};

// The commits of the surface of the layer surface named `scope` (the last
// one made so).
std::vector<Commit> commits_of(const std::string &log, const std::string &scope);
// The name of the output the surface of `scope` last entered ("" for none
// since it was last made).
std::string output_of(const std::string &log, const std::string &scope);
// The wl_surface of the last xdg popup made ("" for none), and the surface
// the pointer last entered.
std::string last_popup(const std::string &log);
std::string pointer_on(const std::string &log);

}  // namespace wayland_test
