// The gauge's client area drawn two ways, and the one rule by which the
// desktop system's drawing may differ from ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/surface.h"

namespace voltrim_wine {

// Where the gauge sits on a screen of this width: outer rect, and the
// client area our layer gives it inside its 2 px raised edge.
plat::Rect gauge_rect(int screen_width);
constexpr plat::Size kClientSize{42, 20};
constexpr int kEdge = 2;

// Our program on our virtual device with the same trace and screen size,
// run for two seconds of virtual time: its client area. Nothing, with
// `error` set, when it did not run or left no screenshot.
[[nodiscard]] std::optional<plat::Surface> headless_client(const std::string &trace, plat::Size screen,
                                                           const std::string &dir, std::string &error);

// The pixels of `theirs` (the desktop system's drawing) that differ from
// `ours` for any reason but the one known: a rectangle filled with the
// null pen covers one column and one row less on the desktop system, so
// for a bar of `bar` columns the column 39 and the row 16 of our fill keep
// the colour beneath there, where ours has it ANDed with `brush`.
std::vector<plat::Point> unexplained(const plat::Surface &ours, const plat::Surface &theirs, int bar,
                                     plat::Pixel brush);

// "(x,y) ours 0x... theirs 0x..." for the first few, for a failure message.
std::string describe(const std::vector<plat::Point> &where, const plat::Surface &ours, const plat::Surface &theirs);

// Saves the picture, scaled up, for a person to look at; returns its path.
std::string save(const plat::Surface &s, const std::string &dir, const std::string &name);

}  // namespace voltrim_wine
