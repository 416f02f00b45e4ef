/*
 * Turns colour values, brush handles and pen colours into surface pixels, using two constant
 * tables and no changing state.
 */
#include "colours.h"

#include <array>
#include <cstdint>

#include "gdi/raster.h"

namespace plat {

namespace {

// The default palette, in palette order (0x00RRGGBB).
constexpr std::array<Pixel, 20> kDefaultPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30), as the recording's system
// gives them (0x00RRGGBB).
constexpr std::array<Pixel, 31> kSystemColours = {
    0xFFFFFF, 0x256F95, 0x3296FA, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x9E9E9E, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
    0xFFFFFF, 0x808080, 0x3096FA, 0xFFFFFF, 0xF5F5F5, 0xA6A6A6, 0xA6A6A6, 0x000000, 0xC8C8C8, 0xFFFFFF, 0x6A6A6A,
    0xE3E3E3, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xE0E0E0, 0x3296FA, 0x808080, 0x3096FA, 0xFFFFFF,
};

}  // namespace

Pixel pixel_of(COLORREF colour) {
    if (!(colour & 0x01000000)) return pixel_from_colorref(colour & 0xFFFFFF);
    // The low 16 bits pick the entry: 0x01000005 gives entry 5, 0x800080, while 0x01000014 is
    // index 20, past the end, and gives black.
    const unsigned index = colour & 0xFFFF;
    return index < kDefaultPalette.size() ? kDefaultPalette[index] : kBlack;
}

std::optional<Pixel> system_brush_colour(HBRUSH brush) {
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Null stops here, so value - 1 cannot wrap; 16 reads entry 15, 0xF5F5F5.
    if (value < 1 || value > kSystemColours.size()) return std::nullopt;
    return kSystemColours[value - 1];
}

Pixel mono_pen_colour(Pixel colour, Pixel background) {
    const Pixel c = colour & 0xFFFFFF, bk = background & 0xFFFFFF;
    // This comes before the background is looked at: on yellow, whose nearest is white, a white
    // pen would otherwise turn black.
    if (c == kWhite || c == kBlack) return c;
    const Pixel bk_bit = nearest_mono(bk);
    if (c == bk) return bk_bit;
    return bk_bit == kWhite ? kBlack : kWhite;
}

}  // namespace plat
