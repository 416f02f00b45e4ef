// Update regions, the paint cycle, the window frame and presenting pixels.
// Windows keep no pixels the program did not paint: whatever is lost is
// invalidated with erase and painted again.

#include <windows.h>

#include "gdi/drawable.h"
#include "gdi/raster.h"
#include "user.h"

using namespace plat;

namespace plat {

void invalidate(Window &w, const Rect &client_area, bool erase) {
    const Rect area = client_area.intersected(w.client_rect());
    if (area.empty()) return;
    w.update.add(area);
    w.erase = w.erase || erase;
}

// The classic raised edge: light outside top-left, dark outside bottom-right;
// a plain border is one black ring. Each ring is a window pixel wide.
void draw_frame(Window &w) {
    Surface &s = w.surface;
    const Rect all = s.bounds();
    const int edge = w.edge();
    if (edge != 1 && edge != 2) return;
    const int line = w.scale.line();
    for (int i = 0; i < edge * line; ++i) {
        const Rect ring{i, i, all.right - i, all.bottom - i};
        const bool outer = i < line;
        if (edge == 1) bevel(s, ring, all, kBlack, kBlack);
        else bevel(s, ring, all, outer ? 0xC0C0C0 : kWhite, outer ? kBlack : 0x808080);
    }
    w.unpresented = w.unpresented.united(all);
}

namespace {

Window *own_window(HWND h) { return Context::current().windows().find(h); }

// The window a screen context names: no handle of any table.
const HWND kScreen = reinterpret_cast<HWND>(uintptr_t{0xDE5C00});

// The screen as our windows show on it, the top-most band above the rest,
// over white where none is; drawing on it changes no window.
void compose_screen(Context &c) {
    Surface &screen = c.windows().screen;
    const Size size = c.driver().screen_size();
    if (screen.size() != size) screen = Surface(std::max(0, size.width), std::max(0, size.height));
    screen.fill(screen.bounds(), kWhite);
    for (const bool topmost : {false, true})
        c.windows().each([&](Window &w) {
            if (!w.visible || w.topmost != topmost) return;
            sample_down(screen, w.native_rect(), w.surface, w.scale);
        });
}

std::optional<WindowPixels> screen_pixels(bool) {
    Context &c = Context::current();
    compose_screen(c);
    WindowPixels pixels;
    pixels.pixels = &c.windows().screen;
    pixels.clip = c.windows().screen.bounds();
    return pixels;
}

// What a window lends its contexts: its client area, and the sink for the
// pixels the driver has yet to see.
std::optional<WindowPixels> client_pixels(HWND window, bool painting) {
    if (window == kScreen) return screen_pixels(painting);
    Window *w = own_window(window);
    if (!w) return std::nullopt;
    WindowPixels pixels;
    pixels.pixels = &w->surface;
    pixels.scale = w->scale;
    pixels.origin = w->client_origin();
    pixels.clip = w->client_rect().translated(pixels.origin.x, pixels.origin.y);
    pixels.painting = painting ? &w->painting : nullptr;
    pixels.changed = &w->unpresented;
    return pixels;
}

// A context that draws only inside the window's paint under way.
HDC paint_dc(HWND window) { return make_window_dc({client_pixels, window, true}); }

}  // namespace

void erase_now(Window &w) {
    if (!w.visible || !w.erase || w.update.empty()) return;
    HDC hdc = paint_dc(w.handle);
    if (!hdc) return;
    w.painting = w.update;
    if (SendMessageW(w.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0) w.erase = false;
    // The procedure may have destroyed the window meanwhile.
    if (Window *still = Context::current().windows().find(w.handle)) {
        still->painting.clear();
        ReleaseDC(still->handle, hdc);
    }
}

void present_pending(Context &c) {
    c.windows().each([&](Window &w) {
        if (!w.visible || w.unpresented.empty()) return;
        c.driver().present(w.native, w.surface, w.unpresented);
        w.unpresented = {};
    });
}

}  // namespace plat

namespace {

Rect client_or(const Window &w, const RECT *r) {
    return r ? Rect{r->left, r->top, r->right, r->bottom} : w.client_rect();
}

}  // namespace

// NULL gives a context on the whole screen.
HDC WINAPI GetDC(HWND hWnd) {
    if (!hWnd) return make_window_dc({client_pixels, kScreen, false});
    return own_window(hWnd) ? make_window_dc({client_pixels, hWnd, false}) : nullptr;
}

// Any window's context or the screen's, whichever window is named, as the
// desktop releases it; a memory context is not released.
int WINAPI ReleaseDC(HWND, HDC hDC) {
    if (!window_of_dc(hDC)) return 0;
    return DeleteDC(hDC) ? 1 : 0;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    Context &c = Context::current();
    if (!hWnd) {
        // Every window, frame and background redrawn before the call returns.
        for (HWND h : c.windows().handles()) {
            Window *w = own_window(h);
            if (!w || !w->visible) continue;
            invalidate(*w, w->client_rect(), true);
            SendMessageW(h, WM_NCPAINT, 1, 0);
            if ((w = own_window(h))) erase_now(*w);
        }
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
    w->update.subtract(client_or(*w, lpRect));
    if (w->update.empty()) w->erase = false;
    return TRUE;
}

// Takes the whole update region: the context draws only inside it (nothing
// at all when nothing was invalid), and rcPaint is its bounds.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window *w = own_window(hWnd);
    if (!w || !lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    // Swapped, not copied: a paint every second allocates nothing.
    w->painting.clear();
    w->painting.swap(w->update);
    const Rect area = w->painting.bounds();
    const bool erase = w->erase;
    w->erase = false;

    HDC hdc = paint_dc(hWnd);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = {area.left, area.top, area.right, area.bottom};
    lpPaint->fErase = erase ? (SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0) : FALSE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    if (!lpPaint) return FALSE;
    ReleaseDC(hWnd, lpPaint->hdc);
    if (Window *w = own_window(hWnd)) w->painting.clear();
    return TRUE;
}

// TRUE whatever the window, as the desktop answers even for one gone; no
// window at all is FALSE.
BOOL WINAPI UpdateWindow(HWND hWnd) {
    if (!hWnd) return FALSE;
    Window *w = own_window(hWnd);
    if (w && w->visible && !w->update.empty()) {
        Context::current().observer().painting(hWnd);
        SendMessageW(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}
