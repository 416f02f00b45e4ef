// The drawing calls: a context's mix and colours, copies, pixels, and
// rectangles filled and outlined.

#include <algorithm>
#include <cstdint>

#include <windows.h>

#include "colours.h"
#include "core/context.h"
#include "dc.h"
#include "gdi/raster.h"
#include "gdi/rop3.h"

using namespace plat;

namespace {

GdiTable &gdi() { return Context::current().gdi(); }

DeviceContext *dc_of(HDC hdc) { return gdi().dc(hdc); }

std::optional<DrawTarget> target_of(HDC hdc) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return std::nullopt;
    return draw_target(Context::current(), *dc);
}

// Far beyond every surface, yet with room to add pen widths and offsets:
// hostile coordinates are brought here before any sum.
constexpr int64_t kFar = int64_t{1} << 28;
int near(int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }
Rect near_rect(int64_t l, int64_t t, int64_t r, int64_t b) { return {near(l), near(t), near(r), near(b)}; }

// Left and right (or top and bottom) given the wrong way round, as
// Rectangle takes them: the same pixels as the right way round.
Rect ordered(int left, int top, int right, int bottom) {
    return near_rect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// FillRect's reading of a reversed side: the pixels from the smaller
// coordinate, exclusive, to the larger, inclusive.
void order_for_fill(int64_t &low, int64_t &high) {
    if (low <= high) return;
    const int64_t l = low;
    low = high + 1;
    high = l + 1;
}

// BitBlt's reading of a negative extent: it runs back from the position,
// the position's own pixel included (x 10, width -4 covers 7 to 10), and the
// source moves with it.
void order_for_blit(int64_t &at, int64_t &source_at, int64_t &extent) {
    if (extent >= 0) return;
    at += extent + 1;
    source_at += extent + 1;
    extent = -extent;
}

// Sets one of a context's two colours, handing back the one it had as the
// program set it.
COLORREF set_colour(HDC hdc, COLORREF DeviceContext::*colour, COLORREF color) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->*colour;
    dc->*colour = color;
    return previous;
}

// What FillRect fills with: a brush, a system colour, and for any other
// value the brush the context holds, as the platform selects the value and
// fills with whatever is then selected.
const Brush *fill_brush_of(const DeviceContext &dc, HBRUSH hbr, Brush &system) {
    if (const auto colour = system_brush_colour(hbr)) {
        system.colour = *colour;
        return &system;
    }
    if (const Brush *b = gdi().brush(hbr)) return b;
    return gdi().brush(dc.brush);
}

// The figure a PS_INSIDEFRAME pen outlines so that all of it falls inside
// `area`; a figure too small for the pen keeps its size.
Rect inside_frame(const Rect &area, int width) {
    const int lo = width / 2, hi = width - 1 - lo;
    const Rect shrunk{area.left + lo, area.top + lo, area.right - hi, area.bottom - hi};
    return shrunk.empty() ? area : shrunk;
}

// A one-pixel pen's outline. A rectangle one pixel across is a line, each
// pixel drawn once; one pixel both ways draws nothing, as the platform's
// outline of a single point is empty.
void outline(Surface &s, const Rect &area, const Rect &clip, const Pen &pen, Pixel colour, Pixel gap, Rop2 rop2) {
    if (pen.style != PenStyle::Solid && pen.style != PenStyle::InsideFrame) {
        dash_rect(s, area, clip, colour, gap, rop2, pen.style);
        return;
    }
    if (area.width() >= 2 && area.height() >= 2) frame_rect(s, area, clip, colour, rop2);
    else if (area.width() >= 2 || area.height() >= 2) fill_rect(s, area, clip, colour, rop2);
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    DeviceContext *dc = dc_of(hdc);
    auto dst = target_of(hdc);
    if (!dc || !dst) return FALSE;
    const unsigned index = rop3_index(rop);
    // Without a source in the operation the source context is never read.
    const bool with_source = rop3_uses_source(index);
    DeviceContext *src_dc = with_source ? dc_of(hdcSrc) : nullptr;
    std::optional<DrawTarget> src;
    if (with_source && (!src_dc || !(src = target_of(hdcSrc)))) return FALSE;
    if (cx == 0 || cy == 0) return TRUE;

    int64_t dx = x, dy = y, sx = x1, sy = y1, w = cx, h = cy;
    order_for_blit(dx, sx, w);
    order_for_blit(dy, sy, h);
    dx += dst->origin.x;
    dy += dst->origin.y;
    Rect area = near_rect(dx, dy, dx + w, dy + h);
    Rop3Inputs in;
    if (src) {
        sx += src->origin.x;
        sy += src->origin.y;
        // Only what the source can show is copied.
        const int64_t ox = sx - dx, oy = sy - dy;
        const Rect &c = src->clip;
        area = area.intersected(near_rect(c.left - ox, c.top - oy, c.right - ox, c.bottom - oy));
        if (area.empty()) return TRUE;
        in.source = src->pixels;
        in.source_at = {static_cast<int>(area.left + ox), static_cast<int>(area.top + oy)};
        // Colour to monochrome asks which source pixels are the source's own
        // background; monochrome to colour takes the destination's colours.
        const bool to_mono = dst->pixels->monochrome() && !src->pixels->monochrome();
        in.text = pixel_of(dc->text);
        in.bk = pixel_of(to_mono ? src_dc->background : dc->background);
    }
    const Brush *brush = gdi().brush(dc->brush);
    in.pattern = brush ? brush->colour : kWhite;
    in.hollow = !brush || brush->hollow;
    each_clip(*dst, [&](const Rect &clip) { raster_op(*dst->pixels, area, clip, in, index); });
    touched(*dst, area);
    return TRUE;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
    DeviceContext *dc = dc_of(hdc);
    const std::optional<Rop2> mode = rop2_from_code(rop2);
    if (!dc || !mode) return 0;
    const Rop2 previous = dc->rop2;
    dc->rop2 = *mode;
    return static_cast<int>(previous);
}

int WINAPI GetROP2(HDC hdc) {
    DeviceContext *dc = dc_of(hdc);
    return dc ? static_cast<int>(dc->rop2) : 0;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) { return set_colour(hdc, &DeviceContext::text, color); }

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) { return set_colour(hdc, &DeviceContext::background, color); }

// Reads what is there, also outside the area a paint context may draw on.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    auto t = target_of(hdc);
    if (!t) return CLR_INVALID;
    const Point p{t->origin.x + x, t->origin.y + y};
    if (!t->clip.contains(p)) return CLR_INVALID;
    return colorref_from_pixel(t->pixels->at(p.x, p.y));
}

// The brush fills left..right-1 by top..bottom-1; the pen, unless null,
// is laid along the outermost ring of that area (inside it for
// PS_INSIDEFRAME), and the brush fills only what the pen leaves inside.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext *dc = dc_of(hdc);
    auto t = target_of(hdc);
    if (!dc || !t) return FALSE;
    const Rect area = ordered(left, top, right, bottom).translated(t->origin.x, t->origin.y);
    if (area.empty()) return TRUE;
    const Pen *pen = gdi().pen(dc->pen);
    const Brush *brush = gdi().brush(dc->brush);
    const bool with_pen = pen && !pen->hollow;
    const int width = with_pen ? pen->width : 0;
    const Rect figure = with_pen && pen->style == PenStyle::InsideFrame && width > 1 ? inside_frame(area, width) : area;
    // On monochrome a pen takes a bit by the context's background colour.
    const bool mono = t->pixels->monochrome();
    const Pixel background = pixel_of(dc->background);
    const Pixel ink = !with_pen ? kBlack : mono ? mono_pen_colour(pen->colour, background) : pen->colour;
    const Pixel gap = mono ? mono_pen_colour(background, background) : background;
    each_clip(*t, [&](const Rect &clip) {
        if (brush && !brush->hollow) {
            const Rect inside = with_pen ? inside_stroke(figure, width) : figure;
            fill_brush(*t->pixels, inside, clip, brush->colour, dc->rop2);
        }
        if (!with_pen) return;
        if (width <= 1) outline(*t->pixels, figure, clip, *pen, ink, gap, dc->rop2);
        else stroke_rect(*t->pixels, figure, clip, ink, dc->rop2, width);
    });
    touched(*t, {area.left - width, area.top - width, area.right + width, area.bottom + width});
    return TRUE;
}

int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    if (!lprc) return 0;
    DeviceContext *dc = dc_of(hDC);
    auto t = target_of(hDC);
    // The platform answers 1 whatever the context, even one already deleted.
    if (!dc || !t) return 1;
    Brush system;
    const Brush *brush = fill_brush_of(*dc, hbr, system);
    int64_t l = lprc->left, top = lprc->top, r = lprc->right, b = lprc->bottom;
    order_for_fill(l, r);
    order_for_fill(top, b);
    const Rect area = near_rect(l, top, r, b).translated(t->origin.x, t->origin.y);
    if (brush && !brush->hollow)
        each_clip(*t, [&](const Rect &clip) { fill_brush(*t->pixels, area, clip, brush->colour, Rop2::CopyPen); });
    touched(*t, area);
    return 1;
}
