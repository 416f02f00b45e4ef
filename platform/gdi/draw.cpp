// The drawing calls: a context's mix and colours, copies, pixels, and
// rectangles filled and outlined.

#include <algorithm>

#include <windows.h>

#include "core/context.h"
#include "dc.h"
#include "gdi/raster.h"

using namespace plat;

namespace {

GdiTable &gdi() { return Context::current().gdi(); }

DeviceContext *dc_of(HDC hdc) { return gdi().dc(hdc); }

std::optional<DrawTarget> target_of(HDC hdc) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return std::nullopt;
    return draw_target(Context::current(), *dc);
}

// Left and right (or top and bottom) given the wrong way round, as
// Rectangle takes them: the same pixels as the right way round.
Rect ordered(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// FillRect's reading of a reversed side: the pixels from the smaller
// coordinate, exclusive, to the larger, inclusive.
void order_for_fill(LONG &low, LONG &high) {
    if (low <= high) return;
    const LONG l = low;
    low = high + 1;
    high = l + 1;
}

// Sets one of a context's two colours, handing back the one it had.
COLORREF set_colour(HDC hdc, Pixel DeviceContext::*which, COLORREF color) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = colorref_from_pixel(dc->*which);
    dc->*which = pixel_from_colorref(color);
    return previous;
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    if (rop != SRCCOPY || cx <= 0 || cy <= 0) return FALSE;
    DeviceContext *dc = dc_of(hdc);
    DeviceContext *src_dc = dc_of(hdcSrc);
    auto dst = target_of(hdc);
    auto src = target_of(hdcSrc);
    if (!dc || !src_dc || !dst || !src) return FALSE;
    const Rect from = Rect::of({src->origin.x + x1, src->origin.y + y1}, {cx, cy}).intersected(src->clip);
    const int dx = dst->origin.x + x + (from.left - (src->origin.x + x1));
    const int dy = dst->origin.y + y + (from.top - (src->origin.y + y1));
    // Colour to monochrome asks which source pixels are the source's own
    // background; monochrome to colour takes the destination's colours.
    const bool to_mono = dst->pixels->monochrome() && !src->pixels->monochrome();
    const Pixel bk = to_mono ? src_dc->background : dc->background;
    each_clip(*dst, [&](const Rect &clip) { blit(*dst->pixels, {dx, dy}, clip, *src->pixels, from, dc->text, bk); });
    touched(*dst, Rect::of({dx, dy}, {from.width(), from.height()}));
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
// is centred on the outermost ring of that area. With a pen, an area under
// two pixels across draws nothing.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext *dc = dc_of(hdc);
    auto t = target_of(hdc);
    if (!dc || !t) return FALSE;
    const Rect area = ordered(left, top, right, bottom).translated(t->origin.x, t->origin.y);
    if (area.empty()) return TRUE;
    const Pen *pen = gdi().pen(dc->pen);
    const Brush *brush = gdi().brush(dc->brush);
    const bool outline = pen && !pen->hollow;
    if (outline && (area.width() < 2 || area.height() < 2)) return TRUE;
    const int width = outline ? pen->width : 0;
    each_clip(*t, [&](const Rect &clip) {
        if (brush && !brush->hollow) {
            const Rect inside = outline ? inside_stroke(area, width) : area;
            fill_brush(*t->pixels, inside, clip, brush->colour, dc->rop2);
        }
        if (outline) stroke_rect(*t->pixels, area, clip, pen->colour, dc->rop2, width);
    });
    const int h = width / 2;
    touched(*t, {area.left - h, area.top - h, area.right + h, area.bottom + h});
    return TRUE;
}

int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    auto t = target_of(hDC);
    // A small integer names a system colour; only real brushes are ours.
    const Brush *brush = gdi().brush(hbr);
    if (!t || !lprc || !brush) return 0;
    RECT r = *lprc;
    order_for_fill(r.left, r.right);
    order_for_fill(r.top, r.bottom);
    const Rect area = Rect{r.left, r.top, r.right, r.bottom}.translated(t->origin.x, t->origin.y);
    if (!brush->hollow)
        each_clip(*t, [&](const Rect &clip) { fill_brush(*t->pixels, area, clip, brush->colour, Rop2::CopyPen); });
    touched(*t, area);
    return 1;
}
