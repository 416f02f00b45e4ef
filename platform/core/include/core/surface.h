// Pixels that a window, a memory bitmap or the virtual screen owns.
#pragma once

#include <cstdint>
#include <vector>

#include "core/device_scale.h"
#include "core/geometry.h"

namespace plat {

// 0x00RRGGBB, the order X11 TrueColor visuals and PNG rows want.
using Pixel = uint32_t;

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

// A monochrome surface holds only kBlack (bit 0) and kWhite (bit 1); keeping
// it in the same 32-bit layout lets every copy and mix share one code path.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, bool monochrome = false, Pixel fill = kWhite)
        : width_(width),
          height_(height),
          monochrome_(monochrome),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    bool monochrome() const { return monochrome_; }

    Pixel at(int x, int y) const { return pixels_[index(x, y)]; }
    Pixel &at(int x, int y) { return pixels_[index(x, y)]; }
    const Pixel *row(int y) const { return pixels_.data() + index(0, y); }
    Pixel *row(int y) { return pixels_.data() + index(0, y); }
    const std::vector<Pixel> &pixels() const { return pixels_; }

    void fill(const Rect &area, Pixel colour);

private:
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<Pixel> pixels_;
};

// Where a copy of `from` of `src`, its top-left put at `at`, lands on `dst`
// once clipped to the source, `clip` and the destination (`to`, empty when
// nowhere), and the source pixel that lands on to's top-left. Positions as
// large as an int may be: the sums are worked out in 64 bits.
struct CopyArea {
    Rect to;
    Point from;
};
CopyArea copy_area(const Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &from);

// Copies the pixels of `from` of `src` to `dst` as they are, clipped as
// copy_area says. The two may be one surface, the areas overlapping.
void copy_rect(Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &from);

// Shows `src`, drawn at `scale` device pixels a window pixel, on `dst` over
// `to` in window pixels: each takes the first device pixel of its block.
void sample_down(Surface &dst, const Rect &to, const Surface &src, DeviceScale scale);

// COLORREF (0x00BBGGRR) to and from a pixel.
constexpr Pixel pixel_from_colorref(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr uint32_t colorref_from_pixel(Pixel p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

}  // namespace plat
