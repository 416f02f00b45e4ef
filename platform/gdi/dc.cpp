#include "gdi/dc.h"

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
    Rect clip = w->client_rect();
    if (!dc.paint_clip.empty()) clip = clip.intersected(dc.paint_clip);
    return DrawTarget{&w->surface, o, clip.translated(o.x, o.y), w};
}

void touched(const DrawTarget &target, const Rect &area) {
    if (target.window) target.window->unpresented = target.window->unpresented.united(area.intersected(target.clip));
}

}  // namespace plat
