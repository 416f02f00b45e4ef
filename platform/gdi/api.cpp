// The drawing operations of the API, on the calling thread's context.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <windows.h>

#include "colours.h"
#include "core/context.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "res/resources.h"

using namespace plat;

namespace {

// A bitmap may be this long a side (100000 x 1 is fine), within the pixel
// count that decoding allows too.
constexpr int64_t kBitmapMaxSide = int64_t{1} << 20;
// The style's own bits of CreatePen's first argument; the rest are flags
// of pens this layer draws as cosmetic ones.
constexpr int kPenStyleMask = 0x0F;

GdiTable &gdi() { return Context::current().gdi(); }

DeviceContext *dc_of(HDC hdc) { return gdi().dc(hdc); }

// One selection fewer; an object deleted while selected goes with its last.
template <typename Obj>
void deselect(HGDIOBJ h, Obj *(GdiTable::*lookup)(HGDIOBJ)) {
    Obj *obj = (gdi().*lookup)(h);
    if (!obj) return;
    if (--obj->selections <= 0 && obj->doomed) gdi().remove(h);
}

void leave_context(HGDIOBJ bitmap, HDC hdc) {
    Bitmap *b = gdi().bitmap(bitmap);
    if (!b || b->selected_into != hdc) return;
    b->selected_into = nullptr;
    if (b->doomed) gdi().remove(bitmap);
}

// Selecting swaps the object of its kind and hands back the one it replaced.
template <typename Obj, typename H>
HGDIOBJ swap_selection(H &slot, HGDIOBJ next, Obj *obj, Obj *(GdiTable::*lookup)(HGDIOBJ)) {
    HGDIOBJ previous = slot;
    ++obj->selections;
    slot = static_cast<H>(next);
    deselect(previous, lookup);
    return previous;
}

// Deleting what a context still holds only marks it; it goes when it leaves.
template <typename Obj>
BOOL doom_if(Obj *obj, bool in_use) {
    if (!in_use) return FALSE;
    obj->doomed = true;
    return TRUE;
}

}  // namespace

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
    // What was selected is freed from the context, not destroyed, unless it
    // was deleted meanwhile.
    const DeviceContext held = *dc;
    if (!t.remove(hdc)) return FALSE;
    leave_context(held.bitmap, hdc);
    deselect(held.brush, &GdiTable::brush);
    deselect(held.pen, &GdiTable::pen);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    GdiTable &t = gdi();
    DeviceContext *dc = t.dc(hdc);
    if (!dc) return nullptr;
    switch (t.kind(h)) {
    case GdiKind::Brush: return swap_selection(dc->brush, h, t.brush(h), &GdiTable::brush);
    case GdiKind::Pen: return swap_selection(dc->pen, h, t.pen(h), &GdiTable::pen);
    case GdiKind::Bitmap: {
        Bitmap *b = t.bitmap(h);
        // Only memory contexts take bitmaps, and a bitmap sits in one context at a time.
        if (dc->drawable.window || (b->selected_into && b->selected_into != hdc)) return nullptr;
        HGDIOBJ previous = dc->bitmap;
        if (previous == h) return previous;
        if (!t.is_stock(h)) b->selected_into = hdc;
        dc->bitmap = static_cast<HBITMAP>(h);
        leave_context(previous, hdc);
        return previous;
    }
    case GdiKind::DC:
    case GdiKind::Palette:  // a context keeps the default ones
    case GdiKind::Font:
    case GdiKind::None: break;
    }
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    GdiTable &t = gdi();
    if (t.is_stock(ho)) return TRUE;  // stock objects outlive every program
    switch (t.kind(ho)) {
    case GdiKind::Bitmap:
        if (doom_if(t.bitmap(ho), t.bitmap(ho)->selected_into != nullptr)) return TRUE;
        break;
    case GdiKind::Brush:
        if (doom_if(t.brush(ho), t.brush(ho)->selections > 0)) return TRUE;
        break;
    case GdiKind::Pen:
        if (doom_if(t.pen(ho), t.pen(ho)->selections > 0)) return TRUE;
        break;
    case GdiKind::DC:
        // A memory context goes as DeleteDC would take it; a window's is released.
        return window_of_dc(static_cast<HDC>(ho)) ? FALSE : DeleteDC(static_cast<HDC>(ho));
    case GdiKind::Palette:
    case GdiKind::Font:
    case GdiKind::None: return FALSE;
    }
    return t.remove(ho) ? TRUE : FALSE;
}

HGDIOBJ WINAPI GetStockObject(int i) { return gdi().stock(i); }

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    const DeviceContext *dc = dc_of(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_BITMAP: return dc->bitmap;
    case OBJ_PAL: return gdi().stock(DEFAULT_PALETTE);
    case OBJ_FONT: return gdi().stock(SYSTEM_FONT);
    default: return nullptr;
    }
}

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
    if (!dc) return nullptr;
    // No pixels asked for gives the platform's 1 x 1 monochrome bitmap; a
    // negative size counts as its magnitude.
    if (cx == 0 || cy == 0) return static_cast<HBITMAP>(gdi().add(Bitmap{Surface(1, 1, true, kBlack)}));
    const int64_t w = std::abs(int64_t{cx}), h = std::abs(int64_t{cy});
    if (w > kBitmapMaxSide || h > kBitmapMaxSide || w * h > kDibMaxPixels) return nullptr;
    // Compatible with a memory context means with its bitmap's format.
    bool mono = false;
    if (!dc->drawable.window)
        if (Bitmap *b = gdi().bitmap(dc->bitmap)) mono = b->surface.monochrome();
    return static_cast<HBITMAP>(gdi().add(Bitmap{Surface(static_cast<int>(w), static_cast<int>(h), mono, kBlack)}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(gdi().add(Brush{pixel_of(color), false})); }

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    Pen pen{pixel_of(color), false};
    switch (iStyle & kPenStyleMask) {
    case PS_NULL: pen.hollow = true; break;
    case PS_DASH: pen.style = PenStyle::Dash; break;
    case PS_DOT: pen.style = PenStyle::Dot; break;
    case PS_DASHDOT: pen.style = PenStyle::DashDot; break;
    case PS_DASHDOTDOT: pen.style = PenStyle::DashDotDot; break;
    case PS_INSIDEFRAME: pen.style = PenStyle::InsideFrame; break;
    default: break;  // PS_SOLID, and styles the layer has not drawn solid
    }
    // 0 means the thinnest; a negative width draws as its magnitude; past
    // the largest surface any width covers all of it.
    pen.width = static_cast<int>(std::clamp<int64_t>(std::abs(int64_t{cWidth}), 1, kBitmapMaxSide));
    // Dash patterns are for one-pixel pens; wider ones draw solid.
    if (pen.width > 1 && pen.style != PenStyle::InsideFrame) pen.style = PenStyle::Solid;
    return static_cast<HPEN>(gdi().add(pen));
}
