// Update regions, the paint cycle, the window frame and presenting pixels.
// Windows keep no pixels the program did not paint: whatever is lost is
// invalidated with erase and painted again.

#include <windows.h>

#include "gdi/raster.h"
#include "user/user.h"

using namespace plat;

namespace plat {

void invalidate(Window &w, const Rect &client_area, bool erase) {
    const Rect area = client_area.intersected(w.client_rect());
    if (area.empty()) return;
    w.update = w.update.united(area);
    w.erase = w.erase || erase;
}

// The classic raised edge: light outside top-left, dark outside bottom-right,
// each ring a window pixel wide.
void draw_frame(Window &w) {
    if (w.edge() == 0) return;
    Surface &s = w.surface;
    const Rect all = s.bounds();
    for (int i = 0; i < 2 * w.scale; ++i) {
        const bool outer = i < w.scale;
        bevel(s, {i, i, all.right - i, all.bottom - i}, all, outer ? 0xC0C0C0 : kWhite, outer ? kBlack : 0x808080);
    }
}

void present_pending(Context &c) {
    c.windows().each([&](Window &w) {
        if (w.foreign || !w.visible || w.unpresented.empty()) return;
        c.driver().present(w.native, w.surface, w.unpresented);
        w.unpresented = {};
    });
}

}  // namespace plat

namespace {

Window *own_window(HWND h) {
    Window *w = Context::current().windows().find(h);
    return (w && !w->foreign) ? w : nullptr;
}

Rect client_or(const Window &w, const RECT *r) {
    return r ? Rect{r->left, r->top, r->right, r->bottom} : w.client_rect();
}

}  // namespace

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    Context &c = Context::current();
    if (!hWnd) {
        c.windows().each([&](Window &w) {
            if (!w.foreign) invalidate(w, w.client_rect(), bErase);
        });
        return TRUE;
    }
    Window *w = own_window(hWnd);
    if (!w) return FALSE;
    invalidate(*w, client_or(*w, lpRect), bErase);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT *lpRect) {
    Window *w = own_window(hWnd);
    if (!w) return FALSE;
    // The update region is kept as one rectangle: it goes only when covered.
    const Rect r = client_or(*w, lpRect);
    if (r.intersected(w->update) == w->update) {
        w->update = {};
        w->erase = false;
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Context &c = Context::current();
    Window *w = own_window(hWnd);
    if (!w || !lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    const Rect area = w->update.empty() ? w->client_rect() : w->update;
    const bool erase = w->erase;
    w->update = {};
    w->erase = false;

    HDC hdc = GetDC(hWnd);
    c.gdi().dc(hdc)->paint_clip = area;
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = {area.left, area.top, area.right, area.bottom};
    lpPaint->fErase = erase ? (SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0) : FALSE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    if (!lpPaint) return FALSE;
    ReleaseDC(hWnd, lpPaint->hdc);
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window *w = own_window(hWnd);
    if (!w) return FALSE;
    if (w->visible && !w->update.empty()) SendMessageW(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}
