// What a device context draws on: a memory bitmap, or a window's client
// area at its offset inside the window's pixels.
#pragma once

#include <optional>

#include "core/context.h"

namespace plat {

struct DrawTarget {
    Surface *surface = nullptr;
    Point origin;  // where the context's (0, 0) lies on the surface
    Rect clip;     // surface coordinates
    Window *window = nullptr;
};

std::optional<DrawTarget> draw_target(Context &ctx, const DeviceContext &dc);

// After drawing: the window's pixels changed within `area` (surface coordinates).
void touched(const DrawTarget &target, const Rect &area);

}  // namespace plat
