/*
 * Reduces each mask of a visual to a width and an offset once, so that converting a pixel later
 * takes only shifts and ors, and a layout equal to the layer's skips even those.
 */
#include "pixel_format.h"

#include <bit>

namespace plat::x11 {

PixelFormat::PixelFormat(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, int depth)
    : red_(channel_of(red_mask)), green_(channel_of(green_mask)), blue_(channel_of(blue_mask)) {
    uint32_t depth_bits = depth >= 32 ? 0xFFFFFFFFu : (depth <= 0 ? 0u : (1u << depth) - 1);
    // At depth 32 with 8-bit channels in the low 24 bits this leaves 0xFF000000, which also makes
    // the format non-native.
    fill_ = depth_bits & ~(red_mask | green_mask | blue_mask);
    native_ = red_mask == 0xFF0000 && green_mask == 0x00FF00 && blue_mask == 0x0000FF && fill_ == 0;
}

PixelFormat::Channel PixelFormat::channel_of(uint32_t mask) {
    if (mask == 0) return {};
    return {std::popcount(mask), std::countr_zero(mask)};
}

uint32_t PixelFormat::place(Channel c, uint32_t value8) {
    if (c.width == 0) return 0;
    uint32_t v;
    if (c.width <= 8) {
        v = value8 >> (8 - c.width);
    } else {
        // Repeat the top bits into the low ones so white stays all ones.
        int extra = c.width - 8;
        // For ten bits, 0xFF becomes 0x3FC here and the loop ors in 0x3, giving 0x3FF.
        v = value8 << extra;
        for (int have = 8; have < c.width; have += 8) v |= value8 << extra >> have;
    }
    return v << c.offset;
}

uint32_t PixelFormat::convert(Pixel p) const {
    if (native_) return p;
    return place(red_, (p >> 16) & 0xFF) | place(green_, (p >> 8) & 0xFF) | place(blue_, p & 0xFF) | fill_;
}

}  // namespace plat::x11
