// The drawing operations of the API, on the calling thread's context.

#include <windows.h>

#include "core/context.h"
#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/raster.h"
#include "res/resources.h"

using namespace plat;

namespace {

GdiTable &gdi() { return Context::current().gdi(); }

DeviceContext *dc_of(HDC hdc) { return gdi().dc(hdc); }

std::optional<DrawTarget> target_of(HDC hdc) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return std::nullopt;
    return draw_target(Context::current(), *dc);
}

// Selecting swaps the object of its kind and hands back the one it replaced.
template <typename Obj, typename H>
HGDIOBJ swap_selection(H &slot, HGDIOBJ next, Obj *obj, Obj *(GdiTable::*lookup)(HGDIOBJ)) {
    HGDIOBJ previous = slot;
    if (Obj *old = (gdi().*lookup)(previous)) --old->selections;
    ++obj->selections;
    slot = static_cast<H>(next);
    return previous;
}

}  // namespace

HDC WINAPI GetDC(HWND hWnd) {
    Context &ctx = Context::current();
    Window *w = ctx.windows().find(hWnd);
    if (!w || w->foreign) return nullptr;
    DeviceContext dc;
    dc.window = hWnd;
    dc.brush = static_cast<HBRUSH>(ctx.gdi().stock(WHITE_BRUSH));
    dc.pen = static_cast<HPEN>(ctx.gdi().stock(BLACK_PEN));
    return static_cast<HDC>(ctx.gdi().add(dc));
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    DeviceContext *dc = dc_of(hDC);
    if (!dc || !dc->window || dc->window != hWnd) return 0;
    return DeleteDC(hDC) ? 1 : 0;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !dc_of(hdc)) return nullptr;
    GdiTable &t = gdi();
    DeviceContext dc;
    dc.bitmap = t.default_bitmap();
    dc.brush = static_cast<HBRUSH>(t.stock(WHITE_BRUSH));
    dc.pen = static_cast<HPEN>(t.stock(BLACK_PEN));
    return static_cast<HDC>(t.add(dc));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    GdiTable &t = gdi();
    DeviceContext *dc = t.dc(hdc);
    if (!dc) return FALSE;
    // What was selected is freed from the context, not destroyed.
    if (Bitmap *b = t.bitmap(dc->bitmap); b && b->selected_into == hdc) b->selected_into = nullptr;
    if (Brush *b = t.brush(dc->brush)) --b->selections;
    if (Pen *p = t.pen(dc->pen)) --p->selections;
    return t.remove(hdc) ? TRUE : FALSE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    GdiTable &t = gdi();
    DeviceContext *dc = t.dc(hdc);
    if (!dc) return nullptr;
    switch (t.kind(h)) {
    case GdiKind::Brush:
        return swap_selection(dc->brush, h, t.brush(h), &GdiTable::brush);
    case GdiKind::Pen:
        return swap_selection(dc->pen, h, t.pen(h), &GdiTable::pen);
    case GdiKind::Bitmap: {
        Bitmap *b = t.bitmap(h);
        // Only memory contexts take bitmaps, and a bitmap sits in one context at a time.
        if (dc->window || (b->selected_into && b->selected_into != hdc)) return nullptr;
        HGDIOBJ previous = dc->bitmap;
        if (Bitmap *old = t.bitmap(previous)) old->selected_into = nullptr;
        if (!t.is_stock(h)) b->selected_into = hdc;
        dc->bitmap = static_cast<HBITMAP>(h);
        return previous;
    }
    default:
        return nullptr;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    GdiTable &t = gdi();
    if (t.is_stock(ho)) return TRUE;  // stock objects outlive every program
    switch (t.kind(ho)) {
    case GdiKind::Bitmap:
        if (t.bitmap(ho)->selected_into) return FALSE;
        break;
    case GdiKind::Brush:
        if (t.brush(ho)->selections > 0) return FALSE;
        break;
    case GdiKind::Pen:
        if (t.pen(ho)->selections > 0) return FALSE;
        break;
    default:
        return FALSE;  // contexts go through DeleteDC
    }
    return t.remove(ho) ? TRUE : FALSE;
}

HGDIOBJ WINAPI GetStockObject(int i) { return gdi().stock(i); }

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    Context &ctx = Context::current();
    if (hInstance != ctx.module() || !lpBitmapName) return nullptr;
    // Resources named by number are not used by any script of ours.
    if (reinterpret_cast<uintptr_t>(lpBitmapName) <= 0xFFFF) return nullptr;
    const EmbeddedResource *r = find_resource(ctx.resources(), lpBitmapName, u"BITMAP");
    if (!r) return nullptr;
    std::optional<Surface> pixels = decode_dib(r->data);
    if (!pixels) return nullptr;
    return static_cast<HBITMAP>(ctx.gdi().add(Bitmap{std::move(*pixels)}));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc || cx <= 0 || cy <= 0 || cx > 16384 || cy > 16384) return nullptr;
    // Compatible with a memory context means with its bitmap's format.
    bool mono = false;
    if (!dc->window)
        if (Bitmap *b = gdi().bitmap(dc->bitmap)) mono = b->surface.monochrome();
    return static_cast<HBITMAP>(gdi().add(Bitmap{Surface(cx, cy, mono, kBlack)}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(gdi().add(Brush{pixel_from_colorref(color), false}));
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    (void)cWidth;  // every pen is one pixel wide here
    return static_cast<HPEN>(gdi().add(Pen{pixel_from_colorref(color), iStyle == PS_NULL}));
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    if (rop != SRCCOPY || cx <= 0 || cy <= 0) return FALSE;
    DeviceContext *dc = dc_of(hdc);
    auto dst = target_of(hdc);
    auto src = target_of(hdcSrc);
    if (!dc || !dst || !src) return FALSE;
    const Rect from = Rect::of({src->origin.x + x1, src->origin.y + y1}, {cx, cy}).intersected(src->clip);
    const int dx = dst->origin.x + x + (from.left - (src->origin.x + x1));
    const int dy = dst->origin.y + y + (from.top - (src->origin.y + y1));
    blit(*dst->surface, {dx, dy}, dst->clip, *src->surface, from, dc->text, dc->background);
    touched(*dst, Rect::of({dx, dy}, {from.width(), from.height()}));
    return TRUE;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    const int previous = dc->rop2;
    dc->rop2 = rop2;
    return previous;
}

int WINAPI GetROP2(HDC hdc) {
    DeviceContext *dc = dc_of(hdc);
    return dc ? dc->rop2 : 0;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = colorref_from_pixel(dc->text);
    dc->text = pixel_from_colorref(color);
    return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext *dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = colorref_from_pixel(dc->background);
    dc->background = pixel_from_colorref(color);
    return previous;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    auto t = target_of(hdc);
    if (!t) return CLR_INVALID;
    const Point p{t->origin.x + x, t->origin.y + y};
    if (!t->clip.contains(p)) return CLR_INVALID;
    return colorref_from_pixel(t->surface->at(p.x, p.y));
}

// The brush fills left..right-1 by top..bottom-1; the pen, unless null,
// draws the outermost ring of that area.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext *dc = dc_of(hdc);
    auto t = target_of(hdc);
    if (!dc || !t) return FALSE;
    const Rect area = Rect{left, top, right, bottom}.translated(t->origin.x, t->origin.y);
    if (area.empty()) return TRUE;
    const Pen *pen = gdi().pen(dc->pen);
    const Brush *brush = gdi().brush(dc->brush);
    const bool outline = pen && !pen->hollow;
    if (brush && !brush->hollow) {
        const Rect inside = outline ? Rect{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1} : area;
        fill_rect(*t->surface, inside, t->clip, brush->colour, dc->rop2);
    }
    if (outline) frame_rect(*t->surface, area, t->clip, pen->colour, dc->rop2);
    touched(*t, area);
    return TRUE;
}

int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    auto t = target_of(hDC);
    // A small integer names a system colour; only real brushes are ours.
    const Brush *brush = gdi().brush(hbr);
    if (!t || !lprc || !brush) return 0;
    const Rect area = Rect{lprc->left, lprc->top, lprc->right, lprc->bottom}.translated(t->origin.x, t->origin.y);
    if (!brush->hollow) fill_rect(*t->surface, area, t->clip, brush->colour, R2_COPYPEN);
    touched(*t, area);
    return 1;
}
