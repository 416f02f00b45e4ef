// How a visual wants a pixel laid out, and the conversion from the layer's
// 0x00RRGGBB when it wants something else.
#pragma once

#include <cstdint>

#include "core/surface.h"

namespace plat::x11 {

class PixelFormat {
public:
    PixelFormat() = default;
    // TrueColor channel masks (contiguous runs of bits) and the depth. Depth
    // bits that no channel uses (a 32-bit visual's alpha) are set, so the
    // window is opaque under a compositor.
    PixelFormat(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, int depth);

    // True when surface pixels can go to the server as they are.
    bool native() const { return native_; }
    uint32_t convert(Pixel p) const;

private:
    struct Channel {
        int width = 0;   // bits in the mask
        int offset = 0;  // position of the mask's lowest bit
    };
    static Channel channel_of(uint32_t mask);
    static uint32_t place(Channel c, uint32_t value8);

    Channel red_, green_, blue_;
    uint32_t fill_ = 0;
    bool native_ = true;
};

}  // namespace plat::x11
