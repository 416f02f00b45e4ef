// What a window's device context draws on, lent by the window module when
// it makes the context (GetDC, BeginPaint). GDI asks for the pixels at each
// drawing call, so a window that moved, grew or went meanwhile answers as it
// is now; GDI itself knows nothing of windows.
#pragma once

#include <optional>

#include <windows.h>

#include "core/device_scale.h"
#include "core/geometry.h"
#include "core/region.h"
#include "core/surface.h"

namespace plat {

struct WindowPixels {
    Surface *pixels = nullptr;
    DeviceScale scale;                 // surface pixels per window pixel
    Point origin;                      // where the context's (0, 0) lies on the pixels
    Rect clip;                         // surface coordinates
    const Region *painting = nullptr;  // client coordinates: a paint's further clip
    Rect *changed = nullptr;           // the sink for what drawing touched, surface coordinates
};

struct Drawable {
    // The window's pixels now, with the paint's clip when `painting`; none
    // once the window is gone.
    using Lookup = std::optional<WindowPixels> (*)(HWND window, bool painting);
    Lookup lookup = nullptr;
    HWND window = nullptr;
    bool painting = false;  // from BeginPaint: drawing stays inside what is being painted
};

// After drawing: the pixels changed within `area` (surface coordinates).
inline void touched(const WindowPixels &target, const Rect &area) {
    if (target.changed) *target.changed = target.changed->united(area.intersected(target.clip));
}

// A context on `drawable`, with the stock brush and pen selected.
[[nodiscard]] HDC make_window_dc(const Drawable &drawable);
// The window a context draws on: null for a memory context or a bad handle.
HWND window_of_dc(HDC hdc);
// Deletes every context that draws on `window`, as the window goes.
void delete_window_dcs(HWND window);
// What a window's context draws on now: for the layer's own popups, which
// draw at the pixels' own scale.
std::optional<WindowPixels> window_pixels(HDC hdc);

}  // namespace plat
