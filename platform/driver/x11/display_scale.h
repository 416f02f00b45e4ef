// The scale VOLTRIM_SCALE=auto picks for a display, as desktops pick theirs:
// the Xft.dpi resource a HiDPI desktop sets, else the screen's physical size.
// 2 at 192 dpi and above, 3 at 288 and so on, 1 below.
#pragma once

#include "connection.h"

namespace plat::x11 {

int scale_for_dpi(double dpi);
int auto_scale(const Connection &connection);

}  // namespace plat::x11
