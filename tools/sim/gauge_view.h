// What a person reads off the gauge's pixels: the percentage its digits
// show (matched against the glyphs of the program's own digit strip), the
// length and colour of the fill, and whether the plug is drawn.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>

#include "core/surface.h"
#include "res/resources.h"

namespace sim {

struct GaugeLook {
    int shown = -1;  // -1: the digits read as no percentage
    int bar = 0;     // columns of the interior the fill covers
    plat::Pixel fill = plat::kWhite;
    bool plug = false;
    friend bool operator==(const GaugeLook &, const GaugeLook &) = default;
};

class GaugeReader {
public:
    // Needs the NUM bitmap of `resources`; without it nothing reads as a
    // percentage.
    explicit GaugeReader(std::span<const plat::EmbeddedResource> resources);

    // From the gauge window's pixels as the screen shows them, raised edge
    // included.
    GaugeLook read(const plat::Surface &window) const;

private:
    static constexpr int kDigitsWidth = 24, kDigitsHeight = 11;
    using Mask = std::bitset<kDigitsWidth * kDigitsHeight>;  // black pixels of the digit area
    std::array<Mask, 101> digits_{};
    bool have_digits_ = false;
};

// "green", "light-blue", "amber", "red" for the gauge's fill colours,
// "#rrggbb" for any other.
std::string fill_name(plat::Pixel colour);
// Whether `name` is one of those four or "none" (no fill), and the list.
bool fill_colour_known(std::string_view name);
std::string fill_colour_names();

// "49%, bar 12 light-blue, no plug".
std::string describe(const GaugeLook &look);

}  // namespace sim
