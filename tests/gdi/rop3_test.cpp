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

namespace {

// Pixels that differ from each other, so a pixel read after it was written
// shows.
Surface numbered(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.at(x, y) = static_cast<Pixel>(0x010203 * (y * width + x + 1)) & 0xFFFFFF;
    return s;
}

// Within one surface, in every direction and clipped: the same pixels as
// from a copy of the surface taken before.
TEST(Rop3, AnOperationWithinOneSurfaceReadsEveryPixelBeforeItIsWritten) {
    const Point shifts[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, 3}, {-2, -3}, {0, 0}, {9, 9}};
    for (const unsigned index : {rop3_index(SRCCOPY), rop3_index(SRCINVERT), rop3_index(NOTSRCCOPY)}) {
        for (const Point d : shifts) {
            SCOPED_TRACE(testing::Message() << "operation " << index << " moved " << d.x << "," << d.y);
            Surface s = numbered(12, 9);
            const Surface before = s;
            Surface want = s;
            const Rect area{2, 2, 10, 8};
            Rop3Inputs in;
            in.source_at = {area.left - d.x, area.top - d.y};
            in.source = &before;
            raster_op(want, area, {1, 1, 11, 8}, in, index);
            in.source = &s;
            raster_op(s, area, {1, 1, 11, 8}, in, index);
            EXPECT_EQ(s.pixels(), want.pixels());
        }
    }
}

}  // namespace
