// A window as the layer keeps it: one of ours, with its pixels, or a
// top-level window of another program that the driver found for us.
#pragma once

#include <algorithm>
#include <string>

#include <windows.h>

#include "core/geometry.h"
#include "core/region.h"
#include "core/surface.h"
#include "driver/driver.h"

namespace plat {

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    // The layer's own popups: their windows are drawn at the driver's scale.
    bool device_pixels = false;
    // The layer's own menus and boxes: their top-most windows stay above
    // every other top-most window, so the raise of one uncovers none of them.
    bool popup = false;
    // The layer's menus: they leave the activation where it was.
    bool never_active = false;
};

// One of ours.
struct Window {
    HWND handle = nullptr;
    NativeId native = 0;
    const WindowClass *cls = nullptr;
    std::u16string title;
    DWORD style = 0;
    DWORD ex_style = 0;
    Rect rect;  // outer edge, screen coordinates
    bool visible = false;
    bool topmost = false;
    bool destroying = false;
    bool disabled = false;  // takes no input: a box it owns is open
    HWND owner = nullptr;   // destroyed with it
    static constexpr int kNormal = 0, kMinimized = 1, kMaximized = 2;
    int show_state = kNormal;
    Rect restored;                // where a minimized or maximized window goes back to
    uint64_t shown_serial = 0;    // which was shown last: keys go there
    uint64_t created_serial = 0;  // which was made last
    bool lowered = false;         // placed under others of its band since last raised
    uint64_t active_serial = 0;   // which was active last: it is active again when the active one goes

    Region update;    // client coordinates; empty when valid
    Region painting;  // what the BeginPaint under way took from `update`
    bool erase = false;
    // The whole outer area, edge included, at `scale` surface pixels per
    // window pixel: the driver's scale for the layer's own popups (only the
    // layer draws on those), else 1.
    Surface surface;
    int scale = 1;
    Rect unpresented;  // surface coordinates of pixels the driver has not seen

    // The raised edge takes 2 px on every side, a plain border 1 px.
    int edge() const { return (ex_style & WS_EX_WINDOWEDGE) ? 2 : (style & WS_BORDER) ? 1 : 0; }
    Rect client_rect() const { return {0, 0, rect.width() - 2 * edge(), rect.height() - 2 * edge()}; }
    Point client_origin() const { return {edge(), edge()}; }  // in outer coordinates
    // What the driver and the pixels get: a window may be larger than any
    // screen, as on the desktop, but only this much of it is ever drawn.
    static constexpr int kLargestNative = 16384;
    Rect native_rect() const {
        return Rect::of(rect.origin(),
                        {std::min(rect.width(), kLargestNative), std::min(rect.height(), kLargestNative)});
    }
    Surface make_surface() const {
        const Rect r = native_rect();
        return Surface(r.width() * scale, r.height() * scale);
    }
    Rect on_surface(const Rect &outer) const {
        return {outer.left * scale, outer.top * scale, outer.right * scale, outer.bottom * scale};
    }
};

// Another program's: all the layer can do with it goes through the driver.
struct ForeignWindow {
    ForeignId id = 0;
};

}  // namespace plat
