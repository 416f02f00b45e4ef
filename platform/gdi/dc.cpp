#include "dc.h"

namespace plat {

std::optional<DrawTarget> draw_target(Context &ctx, const DeviceContext &dc) {
    if (!dc.window) {
        Bitmap *bitmap = ctx.gdi().bitmap(dc.bitmap);
        if (!bitmap) return std::nullopt;
        return DrawTarget{&bitmap->surface, {0, 0}, bitmap->surface.bounds(), nullptr};
    }
    Window *w = ctx.windows().find(dc.window);
    if (!w || w->foreign) return std::nullopt;
    const Point o = w->client_origin();
    const Rect clip = w->client_rect().translated(o.x, o.y);
    return DrawTarget{&w->surface, o, clip, w, dc.paint ? &w->painting : nullptr};
}

void touched(const DrawTarget &target, const Rect &area) {
    if (target.window) target.window->unpresented = target.window->unpresented.united(area.intersected(target.clip));
}

}  // namespace plat
