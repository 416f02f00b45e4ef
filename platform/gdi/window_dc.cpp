// The contexts the window module makes on the pixels its windows lend.

#include <windows.h>

#include "core/context.h"
#include "dc.h"
#include "gdi/drawable.h"
#include "gdi/objects.h"

namespace plat {

// The context starts with the stock white brush and black pen selected, so a caller can draw
// before selecting anything.
HDC make_window_dc(const Drawable &drawable) {
    GdiTable &gdi = Context::current().gdi();
    DeviceContext dc;
    dc.drawable = drawable;
    dc.brush = static_cast<HBRUSH>(gdi.stock(WHITE_BRUSH));
    dc.pen = static_cast<HPEN>(gdi.stock(BLACK_PEN));
    return static_cast<HDC>(gdi.add(dc));
}

// Null for a handle the table does not know, as well as for a context without a window.
HWND window_of_dc(HDC hdc) {
    const DeviceContext *dc = Context::current().gdi().dc(hdc);
    return dc ? dc->drawable.window : nullptr;
}

void delete_window_dcs(HWND window) {
    for (HDC dc : Context::current().gdi().contexts_of(window)) DeleteDC(dc);
}

// Checks for a window first, so a context that has none gives no pixels.
std::optional<WindowPixels> window_pixels(HDC hdc) {
    Context &ctx = Context::current();
    const DeviceContext *dc = ctx.gdi().dc(hdc);
    if (!dc || !dc->drawable.window) return std::nullopt;
    return draw_target(ctx, *dc);
}

}  // namespace plat
