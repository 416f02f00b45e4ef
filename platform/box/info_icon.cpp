#include "info_icon.h"

namespace plat {

namespace {

constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

Pixel lerp(Pixel a, Pixel b, double t) {
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double x = static_cast<double>((a >> shift) & 0xFF), y = static_cast<double>((b >> shift) & 0xFF);
        out |= static_cast<Pixel>(x + (y - x) * t + 0.5) << shift;
    }
    return out;
}

// The sign's colour at a point of the unit square, or nothing outside the disc.
bool sample(double x, double y, Pixel &out) {
    const double dx = x - 0.5, dy = y - 0.5;
    const double r2 = dx * dx + dy * dy;
    if (r2 > 0.25) return false;
    const bool stem = x >= 5.0 / 12 && x < 7.0 / 12 && y >= 5.0 / 12 && y < 19.0 / 24;
    const double ddx = x - 0.5, ddy = y - 0.27;
    const bool dot = ddx * ddx + ddy * ddy <= (1.0 / 12) * (1.0 / 12);
    if (stem || dot) out = 0xFFFFFF;
    else if (r2 > 0.44 * 0.44) out = 0x103C8C;  // the rim
    else out = lerp(0x5A9AF0, 0x1C56B8, y);     // lit from above
    return true;
}

}  // namespace

void draw_info_icon(Canvas &canvas, Point at, int window_size) {
    // Sampled at the surface's own resolution, so a scaled one is as smooth.
    const Rect box = canvas.on_surface(Rect::of(at, {window_size, window_size}));
    const int width = box.width(), height = box.height();
    if (width <= 0 || height <= 0) return;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            unsigned r = 0, g = 0, b = 0, hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Pixel c;
                    const double x = (px + (sx + 0.5) / kSamples) / width, y = (py + (sy + 0.5) / kSamples) / height;
                    if (!sample(x, y, c)) continue;
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++hits;
                }
            if (!hits) continue;
            const Pixel mean = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            canvas.blend({box.left + px, box.top + py}, mean, static_cast<int>(hits * 255 / (kSamples * kSamples)));
        }
}

}  // namespace plat
