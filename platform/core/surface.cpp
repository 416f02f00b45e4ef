/*
 * Fills a rectangle clipped to the surface, so an area partly or wholly outside is harmless.
 */
#include "core/surface.h"

namespace plat {

void Surface::fill(const Rect &area, Pixel colour) {
    const Rect r = area.intersected(bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel *p = row(y);
        for (int x = r.left; x < r.right; ++x) p[x] = colour;
    }
}

}  // namespace plat
