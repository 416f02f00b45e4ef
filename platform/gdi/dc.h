// What a device context draws on: a memory bitmap, or the pixels a window
// lent it at its offset inside them.
#pragma once

#include <optional>

#include "core/context.h"
#include "gdi/drawable.h"
#include "gdi/objects.h"

namespace plat {

// A memory context's bitmap takes the same shape as a window's pixels.
using DrawTarget = WindowPixels;

// Calls `f` with each rect drawing may touch (surface coordinates): the clip
// alone, or its parts inside each piece of the region being painted.
template <typename F>
void each_clip(const DrawTarget &t, F &&f) {
    if (!t.painting) {
        f(t.clip);
        return;
    }
    for (const Rect &r : t.painting->rects()) {
        const Rect piece = r.translated(t.origin.x, t.origin.y).intersected(t.clip);
        if (!piece.empty()) f(piece);
    }
}

std::optional<DrawTarget> draw_target(Context &ctx, const DeviceContext &dc);

}  // namespace plat
