// What the window, queue and paint parts of the layer share.
#pragma once

#include "core/context.h"

namespace plat {

// Calls the window's procedure directly, as a sent message does.
LRESULT send_message(Window &w, UINT msg, WPARAM wParam, LPARAM lParam);

// Adds `client_area` (client coordinates) to the window's update region.
void invalidate(Window &w, const Rect &client_area, bool erase);

// Draws the raised edge, if the window has one, into its pixels.
void draw_frame(Window &w);

// Hands every changed window's pixels to the driver.
void present_pending(Context &ctx);

// Turns one event from the driver into queue entries or invalidations.
void take_event(Context &ctx, const Event &ev);

LPARAM point_lparam(Point p);

}  // namespace plat
