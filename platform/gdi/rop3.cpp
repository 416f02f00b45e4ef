#include "gdi/rop3.h"

#include <algorithm>

#include "gdi/raster.h"

namespace plat {

namespace {

constexpr Pixel kColourBits = 0xFFFFFF;
constexpr unsigned kSourceCopy = 0xCC;

// A monochrome source on colour takes the text and background colours; a
// colour source on monochrome is 1 where it is the source's background.
Pixel source_pixel(Pixel p, bool src_mono, bool dst_mono, const Rop3Inputs &in) {
    if (src_mono && !dst_mono) return (p & kColourBits) == kWhite ? in.bk : in.text;
    if (!src_mono && dst_mono) return (p & kColourBits) == (in.bk & kColourBits) ? kWhite : kBlack;
    return p;
}

}  // namespace

Pixel rop3(unsigned index, Pixel pattern, Pixel source, Pixel dest) {
    Pixel out = 0;
    // Bit (P << 2 | S << 1 | D) of the index is the result for those inputs.
    for (unsigned i = 0; i < 8; ++i) {
        if (!((index >> i) & 1)) continue;
        const Pixel p = (i & 4) ? pattern : ~pattern;
        const Pixel s = (i & 2) ? source : ~source;
        const Pixel d = (i & 1) ? dest : ~dest;
        out |= p & s & d;
    }
    return out & kColourBits;
}

void raster_op(Surface &dst, const Rect &area, const Rect &clip, const Rop3Inputs &in, unsigned index) {
    if (in.source == &dst) {
        // Overlapping copies read from a snapshot so no pixel is read after
        // it has been written.
        const Surface snapshot = dst;
        Rop3Inputs from_copy = in;
        from_copy.source = &snapshot;
        raster_op(dst, area, clip, from_copy, index);
        return;
    }
    if (in.hollow && rop3_uses_pattern(index)) return;
    // The plain copy, every paint of the gauge's images, at a copy's speed.
    if (index == kSourceCopy && in.source) {
        const Rect from = Rect::of(in.source_at, {area.width(), area.height()});
        blit(dst, area.origin(), clip.intersected(area), *in.source, from, in.text, in.bk);
        return;
    }
    Rect r = area.intersected(clip).intersected(dst.bounds());
    // 64-bit offsets: hostile positions must not overflow, and anything
    // beyond int range lies outside every surface anyway.
    const int64_t dx = int64_t{in.source_at.x} - area.left;
    const int64_t dy = int64_t{in.source_at.y} - area.top;
    if (in.source) {
        const Rect s = in.source->bounds();
        r = r.intersected({static_cast<int>(std::clamp<int64_t>(s.left - dx, INT32_MIN, INT32_MAX)),
                           static_cast<int>(std::clamp<int64_t>(s.top - dy, INT32_MIN, INT32_MAX)),
                           static_cast<int>(std::clamp<int64_t>(s.right - dx, INT32_MIN, INT32_MAX)),
                           static_cast<int>(std::clamp<int64_t>(s.bottom - dy, INT32_MIN, INT32_MAX))});
    }
    if (r.empty()) return;
    const bool dst_mono = dst.monochrome();
    const bool src_mono = in.source && in.source->monochrome();
    const bool with_pattern = rop3_uses_pattern(index);
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel *out = dst.row(y);
        const Pixel *src = in.source ? in.source->row(static_cast<int>(y + dy)) : nullptr;
        for (int x = r.left; x < r.right; ++x) {
            const Pixel s = src ? source_pixel(src[x + dx], src_mono, dst_mono, in) : 0;
            const Pixel p = !with_pattern ? 0 : dst_mono ? dither_mono(in.pattern, x, y) : in.pattern & kColourBits;
            const Pixel m = rop3(index, p, s, out[x]);
            out[x] = dst_mono ? nearest_mono(m) : m;
        }
    }
}

}  // namespace plat
