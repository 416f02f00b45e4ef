#include "gdi/rop3.h"

#include <algorithm>

#include "gdi/raster.h"

namespace plat {

namespace {

constexpr unsigned kSourceCopy = 0xCC;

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

namespace {

// The operation over `area`, the source another surface than `dst`.
void apply(Surface &dst, const Rect &area, const Rect &clip, const Rop3Inputs &in, unsigned index) {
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
            const Pixel s = src ? converted(src[x + dx], src_mono, dst_mono, in.text, in.bk) : 0;
            const Pixel p = !with_pattern ? 0 : dst_mono ? dither_mono(in.pattern, x, y) : in.pattern & kColourBits;
            const Pixel m = rop3(index, p, s, out[x]);
            out[x] = dst_mono ? nearest_mono(m) : m;
        }
    }
}

}  // namespace

void raster_op(Surface &dst, const Rect &area, const Rect &clip, const Rop3Inputs &in, unsigned index) {
    if (in.source != &dst || index == kSourceCopy) {
        apply(dst, area, clip, in, index);
        return;
    }
    // Within one surface: what is read of the part that is also written is
    // set aside first, so no pixel is read after it has been written.
    const Rect from = Rect::of(in.source_at, {area.width(), area.height()});
    const CopyArea a = copy_area(dst, area.origin(), clip.intersected(area), dst, from);
    const Rect read = Rect::of(a.from, {a.to.width(), a.to.height()});
    if (a.to.empty() || read.intersected(a.to).empty()) {
        apply(dst, area, clip, in, index);
        return;
    }
    Surface part(read.width(), read.height(), dst.monochrome());
    copy_rect(part, {0, 0}, part.bounds(), dst, read);
    Rop3Inputs from_part = in;
    from_part.source = &part;
    from_part.source_at = {in.source_at.x - read.left, in.source_at.y - read.top};
    apply(dst, area, clip, from_part, index);
}

}  // namespace plat
