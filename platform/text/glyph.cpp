/*
 * Blends a glyph's coverage into a surface in one colour, after cutting its box down to the part
 * inside both the clip and the surface.
 */
#include "glyph.h"

#include <algorithm>

#include "gdi/raster.h"

namespace plat {

void glyph_draw(Surface &dst, long long pen_x, long long baseline_y, const Rect &clip, const Glyph &glyph,
                Pixel colour) {
    const Rect area = clip.intersected(dst.bounds());
    if (area.empty() || glyph.width <= 0 || glyph.height <= 0) return;
    const long long gx = pen_x + glyph.left;
    const long long gy = baseline_y - glyph.top;
    // With gx = -3, a width of 8 and area.left = 0, x0 is 0 and x1 at most 5, so each row starts
    // reading at cov[3].
    const long long x0 = std::max<long long>(gx, area.left);
    const long long x1 = std::min<long long>(gx + glyph.width, area.right);
    const long long y0 = std::max<long long>(gy, area.top);
    const long long y1 = std::min<long long>(gy + glyph.height, area.bottom);
    if (x0 >= x1 || y0 >= y1) return;

    const bool mono = dst.monochrome();
    const Pixel mono_colour = nearest_mono(colour);
    // Drops the top byte, so a fully covered pixel stores just the 24 colour bits.
    colour &= 0xFFFFFF;
    for (long long y = y0; y < y1; ++y) {
        const uint8_t *cov = glyph.coverage.data() + (y - gy) * glyph.width;
        Pixel *row = dst.row(static_cast<int>(y));
        for (long long x = x0; x < x1; ++x) {
            const unsigned a = cov[x - gx];
            if (a == 0) continue;
            Pixel &p = row[x];
            if (mono) {
                if (a >= 128) p = mono_colour;
            } else {
                p = a == 255 ? colour : blend(p, colour, a);
            }
        }
    }
}

}  // namespace plat
