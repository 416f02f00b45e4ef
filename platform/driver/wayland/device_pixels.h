// The program's pixels on a buffer of device pixels: each device pixel takes
// the colour of the program pixel under its centre, so at any scale, whole or
// not, the buffer holds only the program's own colours, each program pixel a
// block of the nearest whole number of device pixels.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "core/surface.h"

namespace plat::wayland {

// `to` is `device` wide and high, its rows one after the other.
void enlarge(const Pixel *from, Size size, uint32_t *to, Size device);

// The device pixels a change of the program's pixels touches.
Rect device_area(const Rect &area, Size size, Size device);

// A length in program pixels at a scale of `scale120` / 120, rounded as the
// fractional-scale protocol asks.
int device_length(int length, uint32_t scale120);

}  // namespace plat::wayland
