// The information sign of a message box: a blue disc with a white "i".
#pragma once

#include "canvas.h"

namespace plat {

// Draws the sign into the `window_size` square at `at` (window pixels),
// smoothed at its edges.
void draw_info_icon(Canvas &canvas, Point at, int window_size);

}  // namespace plat
