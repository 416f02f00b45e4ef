/*
 * Resolves a device context to the surface it draws on.
 */
#include "dc.h"

namespace plat {

std::optional<DrawTarget> draw_target(Context &ctx, const DeviceContext &dc) {
    if (!dc.drawable.window) {
        Bitmap *bitmap = ctx.gdi().bitmap(dc.bitmap);
        if (!bitmap) return std::nullopt;
        // With painting and changed left null, touched records nothing.
        return DrawTarget{&bitmap->surface, {}, {0, 0}, bitmap->surface.bounds()};
    }
    return dc.drawable.lookup(dc.drawable.window, dc.drawable.painting);
}

}  // namespace plat
