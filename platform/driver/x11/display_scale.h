// The scale VOLTRIM_SCALE=auto picks for a display, as desktops pick theirs:
// the Xft.dpi resource a HiDPI desktop sets, else the primary monitor's
// physical size. 2 at 192 dpi and above, 3 at 288 and so on, 1 below.
#pragma once

#include "connection.h"

namespace plat::x11 {

int scale_for_dpi(double dpi);
// `pixels` and `millimetres`: the primary monitor's size (0 x 0: unknown).
int auto_scale(const Connection &connection, Size pixels, Size millimetres);

}  // namespace plat::x11
