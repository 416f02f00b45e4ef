#include "gauge_view.h"

#include <cstdio>

#include <windows.h>

#include "../../display/layout.h"
#include "gdi/dib.h"

namespace sim {

namespace {

constexpr int kEdge = 2;  // the gauge's raised edge
constexpr int kInteriorLeft = 15, kInteriorRight = BAR_RIGHT;

struct NamedColour {
    std::string_view name;
    plat::Pixel pixel;
};
constexpr NamedColour kFills[] = {
    {"green", plat::pixel_from_colorref(COLOUR_CHARGED)},
    {"light-blue", plat::pixel_from_colorref(COLOUR_GOOD)},
    {"amber", plat::pixel_from_colorref(COLOUR_LOW)},
    {"red", plat::pixel_from_colorref(COLOUR_CRITICAL)},
};

}  // namespace

GaugeReader::GaugeReader(std::span<const plat::EmbeddedResource> resources) {
    const plat::EmbeddedResource *num = plat::find_resource(resources, u"NUM", u"BITMAP");
    if (!num) return;
    const auto strip = plat::decode_dib(num->data);
    if (!strip || strip->width() < NUM_FULL_X + NUM_FULL_WIDTH || strip->height() < NUM_HEIGHT) return;
    const auto black = [&](int x, int y) { return strip->at(x, y) == plat::kBlack; };
    for (int percent = 0; percent <= 100; ++percent) {
        Mask &m = digits_[static_cast<size_t>(percent)];
        for (int y = 0; y < kDigitsHeight; ++y)
            for (int x = 0; x < kDigitsWidth; ++x) {
                bool on;
                if (percent == 100) {
                    on = black(NUM_FULL_X + x, y);
                } else {
                    const int cell = x / DIGIT_PITCH, offset = x % DIGIT_PITCH;
                    const int glyph = cell == 0 ? percent / 10 : cell == 1 ? percent % 10 : 10;
                    on = offset < NUM_GLYPH_WIDTH && black(glyph * NUM_GLYPH_WIDTH + offset, y);
                }
                m[static_cast<size_t>(y * kDigitsWidth + x)] = on;
            }
    }
    have_digits_ = true;
}

GaugeLook GaugeReader::read(const plat::Surface &window) const {
    GaugeLook look;
    if (window.width() < kEdge + BAT_WIDTH || window.height() < kEdge + BAT_HEIGHT) return look;
    const auto at = [&](int x, int y) { return window.at(kEdge + x, kEdge + y); };

    if (have_digits_) {
        Mask seen;
        for (int y = 0; y < kDigitsHeight; ++y)
            for (int x = 0; x < kDigitsWidth; ++x)
                seen[static_cast<size_t>(y * kDigitsWidth + x)] = at(DIGITS_X + x, DIGITS_Y + y) == plat::kBlack;
        for (int percent = 0; percent <= 100; ++percent)
            if (digits_[static_cast<size_t>(percent)] == seen) {
                look.shown = percent;
                break;
            }
    }
    // The fill's top row lies above the digits, so it shows the bar alone.
    while (kInteriorRight - 1 - look.bar >= kInteriorLeft && at(kInteriorRight - 1 - look.bar, BAR_TOP) != plat::kWhite)
        ++look.bar;
    if (look.bar) look.fill = at(kInteriorRight - 1, BAR_TOP);
    for (int y = 0; y < BAT_HEIGHT && !look.plug; ++y)
        for (int x = 0; x < BAT_BATTERY_X && !look.plug; ++x) look.plug = at(x, y) != plat::kWhite;
    return look;
}

std::string fill_name(plat::Pixel colour) {
    for (const NamedColour &c : kFills)
        if (c.pixel == colour) return std::string(c.name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return buf;
}

bool fill_colour_known(std::string_view name) {
    if (name == "none") return true;
    for (const NamedColour &c : kFills)
        if (c.name == name) return true;
    return false;
}

std::string fill_colour_names() {
    std::string out;
    for (const NamedColour &c : kFills) out += std::string(c.name) + ", ";
    return out + "none";
}

std::string describe(const GaugeLook &look) {
    std::string out = look.shown < 0 ? std::string("no percentage") : std::to_string(look.shown) + "%";
    out += look.bar ? ", bar " + std::to_string(look.bar) + " " + fill_name(look.fill) : ", no bar";
    out += look.plug ? ", plug" : ", no plug";
    return out;
}

}  // namespace sim
