// The 256 ternary raster operations of BitBlt: each result bit a function of
// the pattern (the context's brush), the source and the destination bits.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "core/surface.h"

namespace plat {

// Only the operation's index, bits 16 to 23 of the code, decides what is
// drawn; the low word (how the operation was once compiled) is ignored, as
// the platform ignores it.
constexpr unsigned rop3_index(uint32_t code) { return (code >> 16) & 0xFF; }
// Whether the result depends on the source or on the pattern at all.
constexpr bool rop3_uses_source(unsigned index) { return (((index >> 2) ^ index) & 0x33) != 0; }
constexpr bool rop3_uses_pattern(unsigned index) { return (((index >> 4) ^ index) & 0x0F) != 0; }

// One operation, bitwise on the 24 colour bits.
Pixel rop3(unsigned index, Pixel pattern, Pixel source, Pixel dest);

// What BitBlt reads besides the destination.
struct Rop3Inputs {
    const Surface *source = nullptr;  // null when the operation needs none
    Point source_at;                  // the source pixel that lands on `at`
    Pixel text = kBlack;              // a monochrome source's 0 bits on colour
    Pixel bk = kWhite;                // its 1 bits; on a monochrome destination, the colour that reads as 1
    Pixel pattern = kWhite;           // the brush's colour, dithered on monochrome
    bool hollow = false;              // a hollow brush: the operation draws nothing
};

// Applies `index` over `area` of `dst` (surface coordinates), clipped to
// `clip`, the destination and, when there is one, the source. Copies within
// one surface may overlap.
void raster_op(Surface &dst, const Rect &area, const Rect &clip, const Rop3Inputs &in, unsigned index);

}  // namespace plat
