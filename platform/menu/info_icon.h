// The information sign of a message box: a blue disc with a white "i".
#pragma once

#include "menu/canvas.h"

namespace plat {

// Draws the sign into the `size` square at `at`, smoothed at its edges.
void draw_info_icon(Canvas &canvas, Point at, int size);

}  // namespace plat
