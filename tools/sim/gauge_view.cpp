#include "gauge_view.h"

#include <cstdio>

#include "gdi/dib.h"

namespace sim {

namespace {

// Where a person finds things on the gauge, measured off the two images
// (res/art/bat.txt and num.txt) and the gauge as it should look; written down
// here rather than taken from the painter, so that a wrong figure there
// shows as a wrong reading. In pixels of the window, less its raised edge.
constexpr int kEdge = 2;  // the raised edge
constexpr int kBatteryWidth = 42, kBatteryHeight = 20;
constexpr int kPlugColumns = 10;                        // the plug, left of the battery
constexpr int kInteriorLeft = 15, kInteriorRight = 40;  // the fill may cover these columns
constexpr int kFillTop = 3;                             // above the digits: the fill alone
constexpr int kDigitsX = 16, kDigitsY = 5, kDigitPitch = 8;

// The NUM strip: ten digits and "%" 7 px apart, then "100%" 24 px wide.
constexpr int kGlyphWidth = 7, kFullX = 77, kStripHeight = 11;

struct NamedColour {
    std::string_view name;
    plat::Pixel pixel;
};
constexpr NamedColour kFills[] = {
    {"green", 0x00FF00},
    {"light-blue", 0x66CCFF},
    {"amber", 0xFFCC00},
    {"red", 0xFF0000},
};

}  // namespace

GaugeReader::GaugeReader(std::span<const plat::EmbeddedResource> resources) {
    const plat::EmbeddedResource *num = plat::find_resource(resources, u"NUM", u"BITMAP");
    if (!num) return;
    const auto strip = plat::decode_dib(num->data);
    if (!strip || strip->width() < kFullX + kDigitsWidth || strip->height() < kStripHeight) return;
    const auto black = [&](int x, int y) { return strip->at(x, y) == plat::kBlack; };
    for (int percent = 0; percent <= 100; ++percent) {
        Mask &m = digits_[static_cast<size_t>(percent)];
        for (int y = 0; y < kDigitsHeight; ++y)
            for (int x = 0; x < kDigitsWidth; ++x) {
                bool on;
                if (percent == 100) {
                    on = black(kFullX + x, y);
                } else {
                    const int cell = x / kDigitPitch, offset = x % kDigitPitch;
                    const int glyph = cell == 0 ? percent / 10 : cell == 1 ? percent % 10 : 10;
                    on = offset < kGlyphWidth && black(glyph * kGlyphWidth + offset, y);
                }
                m[static_cast<size_t>(y) * kDigitsWidth + static_cast<size_t>(x)] = on;
            }
    }
    have_digits_ = true;
}

GaugeLook GaugeReader::read(const plat::Surface &window) const {
    GaugeLook look;
    if (window.width() < kEdge + kBatteryWidth || window.height() < kEdge + kBatteryHeight) return look;
    const auto at = [&](int x, int y) { return window.at(kEdge + x, kEdge + y); };

    if (have_digits_) {
        Mask seen;
        for (int y = 0; y < kDigitsHeight; ++y)
            for (int x = 0; x < kDigitsWidth; ++x)
                seen[static_cast<size_t>(y) * kDigitsWidth + static_cast<size_t>(x)] =
                    at(kDigitsX + x, kDigitsY + y) == plat::kBlack;
        for (int percent = 0; percent <= 100; ++percent)
            if (digits_[static_cast<size_t>(percent)] == seen) {
                look.shown = percent;
                break;
            }
    }
    // The fill's top row lies above the digits, so it shows the bar alone.
    while (kInteriorRight - 1 - look.bar >= kInteriorLeft &&
           at(kInteriorRight - 1 - look.bar, kFillTop) != plat::kWhite)
        ++look.bar;
    if (look.bar) look.fill = at(kInteriorRight - 1, kFillTop);
    for (int y = 0; y < kBatteryHeight && !look.plug; ++y)
        for (int x = 0; x < kPlugColumns && !look.plug; ++x) look.plug = at(x, y) != plat::kWhite;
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
