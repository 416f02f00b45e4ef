// Pixel operations behind the drawing calls: the binary raster mixes, filled
// and outlined rectangles, and copies between surfaces. Pure functions on
// Surface; the handle table and device contexts live elsewhere.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "core/surface.h"
#include "gdi/rop2.h"

namespace plat {

// The 24 bits of a pixel that hold its colour.
inline constexpr Pixel kColourBits = 0xFFFFFF;

// The sixteen binary mixes, bitwise on the 24 colour bits. A value outside
// the enum draws as Rop2::CopyPen, the device's default.
Pixel mix(Rop2 rop2, Pixel pen, Pixel dst);

// The nearest of black and white by luminance (ITU-R BT.601 weights): what
// a colour becomes on a monochrome surface where nothing else decides it,
// as for text. Pens there take their bit by the context's background
// instead, and brushes are dithered.
Pixel nearest_mono(Pixel colour);

// A brush's colour at (x, y) of a monochrome surface: black and white stay
// as they are, every other colour becomes an 8 x 8 ordered dither of black
// and white with as many white pixels as its luminance asks.
Pixel dither_mono(Pixel colour, int x, int y);
// `over` laid on `under` with `alpha` (0 to 255) as its cover: how text and
// anti-aliased shapes meet the pixels already there.
Pixel blend(Pixel under, Pixel over, unsigned alpha);

// Mixes `colour` into every pixel of `area` (half-open) that is also inside
// `clip` and the surface. On a monochrome surface the colour is first taken
// to nearest_mono, so the surface stays black and white.
void fill_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2);

// What a brush fills: as fill_rect, but dithered on a monochrome surface.
void fill_brush(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2);
// The same for the outermost pixels of `area` only: what a pen one pixel wide
// draws for Rectangle. Each pixel is mixed once, even where sides meet.
void frame_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2);

// The outline of a rectangle drawn with a pen `width` pixels wide: one
// pixel wide it is frame_rect; wider, the pen covers `width` pixels across
// that one-pixel outline (an even pen one more inside than outside), with
// rounded outer corners from three pixels up. Each pixel is mixed once.
void stroke_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Rop2 rop2, int width);
// The part of `area` a brush fills inside the outline of a pen `width` wide.
Rect inside_stroke(const Rect &area, int width);
// How a pen's line is drawn: solid, one of the four dash patterns (only
// one pixel wide), or solid and kept inside the figure it outlines.
enum class PenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, InsideFrame };
// A one-pixel outline of `area` in a dash pattern: `colour` where the
// pattern is on, `gap` (the context's background: gaps are opaque) where it
// is off, walked anticlockwise from the top-right corner. A style with no
// dashes draws frame_rect.
void dash_rect(Surface &dst, const Rect &area, const Rect &clip, Pixel colour, Pixel gap, Rop2 rop2, PenStyle style);
// A one-pixel ring around `area`: `light` along the top and left, `dark`
// along the bottom and right, as a raised edge or button is drawn.
void bevel(Surface &dst, const Rect &area, const Rect &clip, Pixel light, Pixel dark);

// A source pixel as a copy from one depth to the other gives it: a
// monochrome one on colour takes `text` for black and `bk` for white; a
// colour one on monochrome is white where it equals `bk`, black elsewhere.
// Between surfaces of one depth it stays as it is.
inline Pixel converted(Pixel p, bool src_mono, bool dst_mono, Pixel text, Pixel bk) {
    if (src_mono && !dst_mono) return (p & kColourBits) == kWhite ? bk & kColourBits : text & kColourBits;
    if (!src_mono && dst_mono) return (p & kColourBits) == (bk & kColourBits) ? kWhite : kBlack;
    return p;
}

// Copies `src_rect` of `src` to `dst` with its top-left at `at`, clipped to
// the source, `clip` and the destination. A monochrome source drawn on
// colour takes `text` for black and `bk` for white; a colour source drawn on
// monochrome gives white where it equals `bk` and black elsewhere. Copies
// within one surface may overlap.
void blit(Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &src_rect, Pixel text, Pixel bk);

}  // namespace plat
