// What a device context draws on: a memory bitmap, or a window's client
// area at its offset inside the window's pixels.
#pragma once

#include <optional>

#include "core/context.h"
#include "gdi/objects.h"
#include "user/window_table.h"

namespace plat {

struct DrawTarget {
    Surface *surface = nullptr;
    Point origin;  // where the context's (0, 0) lies on the surface
    Rect clip;     // surface coordinates
    Window *window = nullptr;
    const Region *region = nullptr;  // client coordinates: a paint's further clip
};

// Calls `f` with each rect drawing may touch (surface coordinates): the clip
// alone, or its parts inside each piece of the region being painted.
template <typename F>
void each_clip(const DrawTarget &t, F &&f) {
    if (!t.region) {
        f(t.clip);
        return;
    }
    for (const Rect &r : t.region->rects()) {
        const Rect piece = r.translated(t.origin.x, t.origin.y).intersected(t.clip);
        if (!piece.empty()) f(piece);
    }
}

std::optional<DrawTarget> draw_target(Context &ctx, const DeviceContext &dc);

// After drawing: the window's pixels changed within `area` (surface coordinates).
void touched(const DrawTarget &target, const Rect &area);

}  // namespace plat
