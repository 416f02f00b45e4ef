// A rendered glyph: coverage 0..255 per pixel, placed relative to the pen.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "core/surface.h"

namespace plat {

struct Glyph {
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    int advance = 0;                // pen movement after the glyph
    std::vector<uint8_t> coverage;  // width * height, row by row
};

// Pen positions are 64-bit so a line placed far off the surface cannot
// overflow on its way to being clipped away.
void glyph_draw(Surface &dst, long long pen_x, long long baseline_y, const Rect &clip, const Glyph &glyph,
                Pixel colour);

}  // namespace plat
