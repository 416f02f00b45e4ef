#include "gdi/rop3.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <functional>

using namespace plat;

namespace {

// The named operations by the formulas the platform documents for them,
// against the index bits the layer computes from.
struct Named {
    const char *name;
    DWORD code;
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> definition;
    bool source, pattern;
};

const Named kNamed[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }, true, false},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }, true, false},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }, true, false},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }, true, false},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }, true, false},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }, true, false},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }, true, false},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }, true, true},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }, true, false},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }, false, true},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }, true, true},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }, false, true},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }, false, false},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }, false, false},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }, false, false},
};

TEST(Rop3, NamedOperationsMixAsDocumentedAndSayWhatTheyRead) {
    const Pixel p = 0xF0CCAA, s = 0x0F5599, d = 0x33A53C;
    for (const Named &n : kNamed) {
        const unsigned index = rop3_index(n.code);
        EXPECT_EQ(rop3(index, p, s, d), n.definition(p, s, d) & 0xFFFFFF) << n.name;
        EXPECT_EQ(rop3_uses_source(index), n.source) << n.name;
        EXPECT_EQ(rop3_uses_pattern(index), n.pattern) << n.name;
    }
}

// A copy is clipped to its source, and a monochrome source takes the text
// and background colours on colour before it is mixed.
TEST(Rop3, SourceIsClippedAndMonochromeTakesTheContextColours) {
    Surface dst(6, 1, false, 0x00FF00);
    Surface src(2, 1, true, kWhite);
    src.at(0, 0) = kBlack;
    Rop3Inputs in;
    in.source = &src;
    in.source_at = {0, 0};
    in.text = 0xFF0000;
    in.bk = 0x0000FF;
    raster_op(dst, {1, 0, 6, 1}, dst.bounds(), in, rop3_index(SRCPAINT));
    EXPECT_EQ(dst.at(0, 0), 0x00FF00u) << "outside the area";
    EXPECT_EQ(dst.at(1, 0), 0xFFFF00u) << "black bit: text colour OR green";
    EXPECT_EQ(dst.at(2, 0), 0x00FFFFu) << "white bit: background colour OR green";
    EXPECT_EQ(dst.at(3, 0), 0x00FF00u) << "past the source's edge nothing is drawn";
}

// On monochrome the pattern is the brush's dither, and a hollow brush
// leaves an operation that uses the pattern undrawn.
TEST(Rop3, PatternOnMonochromeIsDitheredAndAHollowBrushDrawsNothing) {
    Surface dst(4, 2, true, kBlack);
    auto whites = [&dst] {
        int n = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) n += dst.at(x, y) == kWhite;
        return n;
    };
    Rop3Inputs in;
    in.pattern = 0x808080;
    raster_op(dst, dst.bounds(), dst.bounds(), in, rop3_index(PATCOPY));
    EXPECT_EQ(whites(), 4) << "50 % grey is half white";
    in.pattern = kWhite;
    in.hollow = true;
    raster_op(dst, dst.bounds(), dst.bounds(), in, rop3_index(PATCOPY));
    EXPECT_EQ(whites(), 4) << "a hollow brush copied nothing";
    raster_op(dst, dst.bounds(), dst.bounds(), in, rop3_index(BLACKNESS));
    EXPECT_EQ(whites(), 0) << "an operation without the pattern still draws";
}

}  // namespace
