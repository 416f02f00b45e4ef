// Small drawing helpers for the simulator's own pictures (contact sheets,
// plots): lines and text on a Surface.
#pragma once

#include <string_view>

#include "core/geometry.h"
#include "core/surface.h"
#include "text/font.h"

namespace sim {

// A straight line from a to b, both ends included, `width` pixels thick
// around it, clipped to the surface.
void draw_line(plat::Surface &s, plat::Point a, plat::Point b, plat::Pixel colour, int width = 1);

enum class Align { Left, Centre, Right };

// One line of UTF-8 text with its line box's top at `top` and `x` its left
// edge, centre or right edge.
void draw_text(plat::Surface &s, plat::Font &font, int x, int top, std::string_view text, plat::Pixel colour,
               Align align = Align::Left);

}  // namespace sim
