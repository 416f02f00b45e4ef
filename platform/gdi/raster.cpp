/*
 * Draws fills, outlines, dashes and copies straight into a surface's pixels, within the clip and
 * the surface's bounds. Drawing that takes a Rop2 passes each pixel through mix(), which combines
 * the pen with what is already there, so touching a pixel twice can change the result. Thin
 * outlines and bevels are built from fill_rect() strips; wide and dashed ones walk their pixels
 * themselves. On a monochrome surface results are snapped to black or white, and fill_brush()
 * alone dithers.
 */
#include "gdi/raster.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace plat {

namespace {

// The part of `area` that may be drawn: inside the clip and the surface.
Rect drawable(const Surface &s, const Rect &area, const Rect &clip) {
    // The result lies within the surface, which lets the callers index rows without further
    // checks.
    return area.intersected(clip).intersected(s.bounds());
}

}  // namespace

Pixel mix(Rop2 rop2, Pixel pen, Pixel dst) {
    const Pixel p = pen & kColourBits;
    const Pixel d = dst & kColourBits;
    Pixel r = p;  // Rop2::CopyPen, and any value outside the enum
    switch (rop2) {
    case Rop2::Black: r = 0; break;
    case Rop2::NotMergePen: r = ~(p | d); break;
    case Rop2::MaskNotPen: r = ~p & d; break;
    case Rop2::NotCopyPen: r = ~p; break;
    case Rop2::MaskPenNot: r = p & ~d; break;
    case Rop2::Not: r = ~d; break;
    case Rop2::XorPen: r = p ^ d; break;
    case Rop2::NotMaskPen: r = ~(p & d); break;
    case Rop2::MaskPen: r = p & d; break;
    case Rop2::NotXorPen: r = ~(p ^ d); break;
    case Rop2::Nop: r = d; break;
    case Rop2::MergeNotPen: r = ~p | d; break;
    case Rop2::CopyPen: break;
    case Rop2::MergePenNot: r = p | ~d; break;
    case Rop2::MergePen: r = p | d; break;
    case Rop2::White: r = kColourBits; break;
    }
    // The inversions above also set the bits over the colour. NotCopyPen on 0xFF0000 gives
    // 0xFF00FFFF, cut here to 0x00FFFF; without the mask, comparisons with kWhite would fail.
    return r & kColourBits;
}

// Grey 128 weighs 128000 and becomes white, grey 127 weighs 127000 and becomes black.
Pixel nearest_mono(Pixel colour) {
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    // Scaled by 1000 to stay in integers; 127.5 is the midpoint of the range.
    return r * 299 + g * 587 + b * 114 >= 127500 ? kWhite : kBlack;
}

// The classic recursive 8 x 8 threshold map.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},    {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};

// The threshold map is anchored to the surface's coordinates, not to the rectangle being filled,
// so neighbouring fills of one colour join without a seam.
Pixel dither_mono(Pixel colour, int x, int y) {
    const Pixel c = colour & kColourBits;
    if (c == kBlack || c == kWhite) return c;
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // The platform's grey level in whole percents, rounded to the nearest
    // sixty-fourth: 50 % grey is exactly half white, whether 127 or 128.
    const uint32_t whites = ((r * 30 + g * 59 + b * 11) / 100 + 2) / 4;  // of 64
    // For grey 128, whites is 130 / 4 = 32, and the 32 map cells holding 32 or more turn white. A
    // near-black grey of 1 gives no whites at all, since no cell reaches 64; a grey of 254 gives
    // 64, and all cells pass.
    return kBayer[y & 7][x & 7] >= 64 - whites ? kWhite : kBlack;
}

// Adding 127 before the division rounds to nearest. Alpha 0 gives back `under` exactly and 255
// gives `over`; 128 of white over black gives 32767 / 255 = 128. Larger alphas count as 255.
Pixel blend(Pixel under, Pixel over, unsigned alpha) {
    const unsigned a = alpha > 255 ? 255 : alpha, rest = 255 - a;
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned o = (over >> shift) & 0xFF;
        const unsigned u = (under >> shift) & 0xFF;
        out |= ((o * a + u * rest + 127) / 255) << shift;
    }
    return out;
}

// Dark is drawn after light, so the top-right and bottom-left corners, which both share, end up
// dark.
void bevel(Surface &dst, const Rect &area, const Rect &clip, Pixel light, Pixel dark) {
    const Rect &r = area;
    fill_rect(dst, {r.left, r.top, r.right, r.top + 1}, clip, light, Rop2::CopyPen);
    fill_rect(dst, {r.left, r.top, r.left + 1, r.bottom}, clip, light, Rop2::CopyPen);
    fill_rect(dst, {r.left, r.bottom - 1, r.right, r.bottom}, clip, dark, Rop2::CopyPen);
    fill_rect(dst, {r.right - 1, r.top, r.right, r.bottom}, clip, dark, Rop2::CopyPen);
}

void fill_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2) {
    const Rect r = drawable(dst, area, clip);
    if (r.empty()) return;
    const bool mono = dst.monochrome();
    // The pen is snapped before mixing, so a grey fill on monochrome comes out solid; fill_brush()
    // is the one that dithers.
    const Pixel pen = mono ? nearest_mono(colour) : colour & kColourBits;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel *row = dst.row(y);
        for (int x = r.left; x < r.right; ++x) {
            const Pixel m = mix(rop2, pen, row[x]);
            // Both operands black or white give black or white; the snap only
            // guards against a stray value already on the surface.
            row[x] = mono ? nearest_mono(m) : m;
        }
    }
}

void fill_brush(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2) {
    if (!dst.monochrome()) {
        fill_rect(dst, area, clip, colour, rop2);
        return;
    }
    const Rect r = drawable(dst, area, clip);
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel *row = dst.row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = nearest_mono(mix(rop2, dither_mono(colour, x, y), row[x]));
    }
}

// The rectangle a pen of this width leaves untouched inside the outline, right and bottom
// exclusive. For 0 to 10 and width 3, the pen covers -1 to 1 and 8 to 10, leaving 2 to 8.
Rect inside_stroke(const Rect &area, int width) {
    const int w = std::max(width, 1), lo = w / 2;
    return {area.left - lo + w, area.top - lo + w, area.right - 1 - lo, area.bottom - 1 - lo};
}

void stroke_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2, int width) {
    if (width <= 1) {
        frame_rect(dst, area, clip, colour, rop2);
        return;
    }
    // The one-pixel outline runs through these inclusive corners; a pen w
    // wide covers w pixels across it, the odd one, if any, outside.
    const int64_t w = width, lo = w / 2, odd = w % 2;
    const int64_t l = area.left, t = area.top, r = int64_t{area.right} - 1, b = int64_t{area.bottom} - 1;
    const Rect hole = inside_stroke(area, width);
    const Rect bounds = clip.intersected(dst.bounds());
    // Cutting the range to the bounds up front keeps the casts back to int exact and the loops
    // short. Unclipped, a span of 0 to 10 with width 3 gives -1 up to but not including 11.
    const int64_t x0 = std::max<int64_t>(l - lo, bounds.left), x1 = std::min<int64_t>(r - lo + w, bounds.right);
    const int64_t y0 = std::max<int64_t>(t - lo, bounds.top), y1 = std::min<int64_t>(b - lo + w, bounds.bottom);
    const bool mono = dst.monochrome();
    const Pixel pen = mono ? nearest_mono(colour) : colour & kColourBits;
    // Twice the distance beyond a corner's centre, along one axis; 0 where
    // the pixel lies between the corners.
    auto beyond = [odd](int64_t v, int64_t low, int64_t high) -> int64_t {
        // Doubling keeps this in integers: an odd pen is centred on the middle of a pixel, an even
        // one on a pixel's edge, half a pixel away.
        const int64_t before = 2 * v + 1 - (2 * low + odd), after = 2 * v + 1 - (2 * high + odd);
        return before < 0 ? before : after > 0 ? after : 0;
    };
    for (int64_t y = y0; y < y1; ++y) {
        Pixel *row = dst.row(static_cast<int>(y));
        const int64_t dy = beyond(y, t, b);
        // One pass over the whole frame, not four strips, visits a pixel once, so XorPen does not
        // cancel itself where two sides meet.
        for (int64_t x = x0; x < x1; ++x) {
            if (hole.contains({static_cast<int>(x), static_cast<int>(y)})) continue;
            const int64_t dx = beyond(x, l, r);
            // The rounded corners of pens three pixels and wider.
            if (w >= 3 && dx && dy && dx * dx + dy * dy > w * w - 4) continue;
            const Pixel m = mix(rop2, pen, row[x]);
            row[x] = mono ? nearest_mono(m) : m;
        }
    }
}

void dash_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Pixel gap, Rop2 rop2, PenStyle style) {
    static constexpr int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                         kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    // Pieces alternate between dash and gap, starting with a dash. The patterns have an even
    // number of pieces, so an even index still means a dash after wrapping round.
    std::span<const int> pattern = kDash;
    switch (style) {
    case PenStyle::Solid:
    case PenStyle::InsideFrame: frame_rect(dst, area, clip, colour, rop2); return;
    case PenStyle::Dash: break;
    case PenStyle::Dot: pattern = kDot; break;
    case PenStyle::DashDot: pattern = kDashDot; break;
    case PenStyle::DashDotDot: pattern = kDashDotDot; break;
    }
    const Rect limit = clip.intersected(dst.bounds());
    const bool mono = dst.monochrome();
    size_t piece = 0;
    int left_in_piece = pattern[0];
    auto plot = [&](int64_t x, int64_t y) {
        const bool on = piece % 2 == 0;
        if (limit.contains({static_cast<int>(x), static_cast<int>(y)})) {
            Pixel &p = dst.at(static_cast<int>(x), static_cast<int>(y));
            const Pixel m = mix(rop2, on ? colour : gap, p);
            p = mono ? nearest_mono(m) : m;
        }
        // The count moves on even for a pixel outside the limit; otherwise the dashes would shift
        // with the clip, and a partial repaint would not line up with the rest.
        if (--left_in_piece == 0) {
            piece = (piece + 1) % pattern.size();
            left_in_piece = pattern[piece];
        }
    };
    // Anticlockwise from the top-right corner, each side up to the next
    // corner, as the platform walks a rectangle's outline.
    const int64_t l = area.left, t = area.top, r = int64_t{area.right} - 1, b = int64_t{area.bottom} - 1;
    // Each side stops short of the corner where the next begins, so the pattern runs on round it.
    // A 3 x 3 area takes 2 + 2 + 2 + 2 = 8 steps, one for each outline pixel.
    for (int64_t x = r; x > l; --x) plot(x, t);
    for (int64_t y = t; y < b; ++y) plot(l, y);
    for (int64_t x = l; x < r; ++x) plot(x, b);
    for (int64_t y = b; y > t; --y) plot(r, y);
}

// The strips never overlap, because XorPen or Not applied twice would restore the pixel. The sides
// leave out the corners, and thin areas drop strips: 5 x 1 is the top strip alone, 1 x 5 has no
// right side.
void frame_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2) {
    if (area.empty()) return;
    const int l = area.left, t = area.top, r = area.right, b = area.bottom;
    fill_rect(dst, {l, t, r, t + 1}, clip, colour, rop2);
    if (b - 1 > t) fill_rect(dst, {l, b - 1, r, b}, clip, colour, rop2);
    if (b - 2 > t) {
        fill_rect(dst, {l, t + 1, l + 1, b - 1}, clip, colour, rop2);
        if (r - 1 > l) fill_rect(dst, {r - 1, t + 1, r, b - 1}, clip, colour, rop2);
    }
}

void blit(Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &src_rect, Pixel text, Pixel bk) {
    const bool to_mono = dst.monochrome() && !src.monochrome();
    const bool to_colour = !dst.monochrome() && src.monochrome();
    // One surface is one depth, so a copy within one is always plain.
    if (!to_mono && !to_colour) {
        copy_rect(dst, at, clip, src, src_rect);
        return;
    }
    // Holds the clipped target and the source position that goes with it, so both row pointers
    // start at matching pixels.
    const CopyArea a = copy_area(dst, at, clip, src, src_rect);
    for (int y = 0; y < a.to.height(); ++y) {
        const Pixel *in = src.row(a.from.y + y) + a.from.x;
        Pixel *out = dst.row(a.to.top + y) + a.to.left;
        for (int x = 0; x < a.to.width(); ++x) out[x] = converted(in[x], to_colour, to_mono, text, bk);
    }
}

}  // namespace plat
