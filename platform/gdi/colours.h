// What a COLORREF names, and the system colours behind the brush values
// (HBRUSH)(COLOR_n + 1).
#pragma once

#include <optional>

#include <windows.h>

#include "core/surface.h"

namespace plat {

// An RGB value, or with PALETTEINDEX an entry of the default palette: its
// twenty colours, black past them. Bit 0 of the top byte marks an index;
// any other top byte (PALETTERGB's among them) leaves the RGB value.
Pixel pixel_of(COLORREF colour);

// The colour a value below 32 stands for when it is passed as a brush:
// COLOR_SCROLLBAR + 1 to COLOR_MENUBAR + 1. None for anything else.
std::optional<Pixel> system_brush_colour(HBRUSH brush);

// A pen's colour on a monochrome surface: white and black stay; the
// context's background colour takes its nearest of the two; every other
// colour takes the other one. So on the default white background every
// colour but white draws black.
Pixel mono_pen_colour(Pixel colour, Pixel background);

}  // namespace plat
