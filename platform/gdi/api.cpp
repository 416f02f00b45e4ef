// The drawing operations of the API, on the calling thread's context.

#include <algorithm>

#include <windows.h>

#include "core/context.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "res/resources.h"

using namespace plat;

namespace {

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
    case GdiKind::DC:  // contexts go through DeleteDC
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
    if (!dc || cx <= 0 || cy <= 0 || cx > 16384 || cy > 16384) return nullptr;
    // Compatible with a memory context means with its bitmap's format.
    bool mono = false;
    if (!dc->drawable.window)
        if (Bitmap *b = gdi().bitmap(dc->bitmap)) mono = b->surface.monochrome();
    return static_cast<HBITMAP>(gdi().add(Bitmap{Surface(cx, cy, mono, kBlack)}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(gdi().add(Brush{pixel_from_colorref(color), false}));
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    Pen pen{pixel_from_colorref(color), iStyle == PS_NULL};
    pen.width = std::clamp(cWidth, 1, 1024);  // 0 means the thinnest
    return static_cast<HPEN>(gdi().add(pen));
}
