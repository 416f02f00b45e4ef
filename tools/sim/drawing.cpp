/*
 * Draws lines by stepping a square pen pixel by pixel, and places text by measuring it first.
 */
#include "drawing.h"

#include <cstdlib>

#include "crt/wstr.h"

namespace sim {

void draw_line(plat::Surface &s, plat::Point a, plat::Point b, plat::Pixel colour, int width) {
    // Width 6 covers offsets -2 to 3, width 2 covers 0 to 1: an even pen has its extra pixel right
    // and below.
    const int from = -(width - 1) / 2, to = width / 2;
    const auto put = [&](int x, int y) {
        for (int dy = from; dy <= to; ++dy)
            for (int dx = from; dx <= to; ++dx)
                if (s.bounds().contains({x + dx, y + dy})) s.at(x + dx, y + dy) = colour;
    };
    // Bresenham: every step moves one pixel along the longer axis.
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(a.x, a.y);
        if (a.x == b.x && a.y == b.y) break;
        // dy is kept negative, so one error term serves both axes. Both tests use the value from
        // before either change, which lets a diagonal step move x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, a.x += sx;
        if (e2 <= dx) err += dx, a.y += sy;
    }
}

void draw_text(plat::Surface &s, plat::Font &font, int x, int top, std::string_view text, plat::Pixel colour,
               Align align) {
    const std::u16string wide = plat::utf16_from_utf8(text);
    const int width = font.measure(wide);
    const int left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
    font.draw(s, {left, top}, s.bounds(), wide, colour);
}

}  // namespace sim
