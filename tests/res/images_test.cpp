// The two images as the painter relies on them: sizes, depths, palettes and
// where each part of the picture lies.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gdi/dib.h"
#include "gdi/png.h"
#include "gdi/raster.h"
#include "res/resources.h"

using namespace plat;

namespace {

constexpr Pixel kGrey = 0x808080, kSilver = 0xC0C0C0;

// Returns a view of the program's own bytes, without copying. A missing name fails the test but
// does not stop it, and the view is then empty, so callers check the size before reading.
std::span<const unsigned char> resource(std::u16string_view name) {
    for (const EmbeddedResource &r : program_resources())
        if (r.name == name && r.type == u"BITMAP") return r.data;
    ADD_FAILURE() << "no BITMAP resource of that name";
    return {};
}

// Little-endian, lowest byte first: 2A 00 00 00 reads as 42. The top byte is widened to unsigned
// before the shift, since 0x80 or more shifted by 24 does not fit an int. The caller must make
// sure that at + 3 is inside the span.
uint32_t u32(std::span<const unsigned char> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t u16(std::span<const unsigned char> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// The fields of the bitmap's 40-byte info header that the tests look at. height is signed because
// a negative one means rows stored from the top down.
struct Header {
    uint32_t size, width;
    int32_t height;
    uint16_t planes, bits;
    uint32_t compression, colours_used;
};

// The jump from offset 16 to 32 passes over the image size, the two resolutions. Needs at least 36
// bytes, which the callers' size checks ensure.
Header header_of(std::span<const unsigned char> b) {
    return {u32(b, 0), u32(b, 4), static_cast<int32_t>(u32(b, 8)), u16(b, 12), u16(b, 14), u32(b, 16), u32(b, 32)};
}

// The palette follows the 40-byte header, four bytes an entry in the order blue, green, red,
// unused. Entry 1 starts at byte 44, and its bytes are turned round to make 0xRRGGBB.
Pixel palette_entry(std::span<const unsigned char> b, int i) {
    const size_t at = 40 + 4 * static_cast<size_t>(i);
    return (Pixel{b[at + 2]} << 16) | (Pixel{b[at + 1]} << 8) | b[at];
}

// A failed decode is reported with its reason but gives an empty surface, so each test must assert
// the size or the pixels before it reads any.
Surface decoded(std::u16string_view name) {
    std::string why;
    auto s = decode_dib(resource(name), &why);
    EXPECT_TRUE(s) << why;
    return s ? *s : Surface{};
}

// ---- BAT -------------------------------------------------------------------

TEST(BatImage, HeaderAndPalette) {
    const auto b = resource(u"BAT");
    // The 40-byte header and 16 palette entries of four bytes, all of which are read below.
    ASSERT_GE(b.size(), 40u + 64u);
    const Header h = header_of(b);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 42u);
    EXPECT_EQ(h.height, 20) << "positive: stored bottom-up";
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bits, 4);
    EXPECT_EQ(h.compression, 0u);
    // Zero is the format's way of saying the full palette for the depth, here 16 entries.
    EXPECT_TRUE(h.colours_used == 16 || h.colours_used == 0) << h.colours_used;
    std::set<Pixel> palette;
    for (int i = 0; i < 16; ++i) palette.insert(palette_entry(b, i));
    for (Pixel p : {kBlack, kGrey, kSilver, kWhite}) EXPECT_TRUE(palette.count(p)) << std::hex << p;
}

TEST(BatImage, UsesOnlyFourColours) {
    const Surface s = decoded(u"BAT");
    ASSERT_EQ(s.size(), (Size{42, 20}));
    EXPECT_FALSE(s.monochrome());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 42; ++x) {
            const Pixel p = s.at(x, y);
            EXPECT_TRUE(p == kBlack || p == kGrey || p == kSilver || p == kWhite)
                << std::hex << p << std::dec << " at " << x << "," << y;
        }
}

TEST(BatImage, PlugStaysInTheFirstTenColumns) {
    const Surface s = decoded(u"BAT");
    ASSERT_EQ(s.size(), (Size{42, 20}));
    std::set<Pixel> plug;
    for (int y = 0; y < 20; ++y) {
        // Column 9 has to be white all the way down, as it parts the plug from the battery
        // terminal that begins at column 10. The painter can then copy from column 10 and leave
        // the plug out.
        EXPECT_EQ(s.at(9, y), kWhite) << "gap at row " << y;
        for (int x = 0; x < 9; ++x) {
            if (y == 0) {
                EXPECT_EQ(s.at(x, y), kWhite) << "above the plug at column " << x;
            }
            plug.insert(s.at(x, y));
        }
    }
    for (Pixel p : {kBlack, kSilver, kGrey}) EXPECT_TRUE(plug.count(p)) << "plug lacks " << std::hex << p;
}

// From column 10 on the picture is fixed to the pixel: terminal, frame with
// cut corners, white interior, white around.
TEST(BatImage, BatteryIsExactlyTerminalFrameAndWhiteInterior) {
    const Surface s = decoded(u"BAT");
    ASSERT_EQ(s.size(), (Size{42, 20}));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 42; ++x) {
            // The terminal is three columns by ten rows, columns 10 to 12 and rows 5 to 14.
            const bool terminal = x <= 12 && y >= 5 && y <= 14;
            const bool in_frame = x >= 13 && y >= 1 && y <= 18;
            // Two pixels thick on each side of the frame, which spans columns 13 to 41 and rows 1
            // to 18. That leaves columns 15 to 39 and rows 3 to 16 white, the 25 by 14 area the
            // charge bar fills.
            const bool ring = y <= 2 || y >= 17 || x <= 14 || x >= 40;
            // The four corner pixels of the frame stay white. Pixel 13,1 is in the frame and on
            // the ring, and only this test keeps it from being expected black.
            const bool cut = (x == 13 || x == 41) && (y == 1 || y == 18);
            const bool black = terminal || (in_frame && ring && !cut);
            EXPECT_EQ(s.at(x, y), black ? kBlack : kWhite) << "at " << x << "," << y;
        }
}

// ---- NUM -------------------------------------------------------------------

struct Glyph {
    const char *name;
    int left, right;  // columns, right exclusive
};

// Digit d starts at column 7 * d, so 4 lies in columns 28 to 34. The whole group 100% is one
// picture 24 columns wide, and column 101 after it belongs to no glyph.
const Glyph kGlyphs[] = {
    {"0", 0, 7},   {"1", 7, 14},  {"2", 14, 21}, {"3", 21, 28}, {"4", 28, 35}, {"5", 35, 42},
    {"6", 42, 49}, {"7", 49, 56}, {"8", 56, 63}, {"9", 63, 70}, {"%", 70, 77}, {"100%", 77, 101},
};

TEST(NumImage, HeaderAndPalette) {
    const auto b = resource(u"NUM");
    // The header and two palette entries of four bytes.
    ASSERT_GE(b.size(), 48u);
    const Header h = header_of(b);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 102u);
    EXPECT_EQ(h.height, 12) << "positive: stored bottom-up";
    EXPECT_EQ(h.bits, 1);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_TRUE(h.colours_used == 2 || h.colours_used == 0) << h.colours_used;
    EXPECT_EQ(palette_entry(b, 0), kBlack);
    EXPECT_EQ(palette_entry(b, 1), kWhite);
}

TEST(NumImage, GlyphsFillTheirCellsInRowsZeroToTen) {
    const Surface s = decoded(u"NUM");
    ASSERT_EQ(s.size(), (Size{102, 12}));
    EXPECT_TRUE(s.monochrome());
    for (int x = 0; x < 102; ++x) EXPECT_EQ(s.at(x, 11), kWhite) << "row 11 at column " << x;
    for (int y = 0; y < 12; ++y) EXPECT_EQ(s.at(101, y), kWhite) << "column 101 at row " << y;
    for (const Glyph &g : kGlyphs) {
        // top and bottom start outside the image on the wrong sides, so a glyph without black
        // pixels fails these checks as well as the count.
        int black = 0, top = 12, bottom = -1;
        for (int y = 0; y < 12; ++y)
            for (int x = g.left; x < g.right; ++x)
                if (s.at(x, y) == kBlack) {
                    ++black;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(black, 0) << g.name << " is empty";
        EXPECT_EQ(top, 0) << g.name << " does not reach row 0";
        EXPECT_EQ(bottom, 10) << g.name << " does not reach row 10";
    }
}

// Strokes two pixels wide: no digit has a lone black pixel across a row,
// and the sides of 0 are exactly two wide.
TEST(NumImage, DigitStrokesAreTwoPixelsWide) {
    const Surface s = decoded(u"NUM");
    ASSERT_EQ(s.size(), (Size{102, 12}));
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 11; ++y) {
            int run = 0;
            // Goes one step past the cell so that a stroke touching its right edge is closed and
            // judged like the others. At that step the bound fails first and the neighbour's pixel
            // is not read.
            for (int x = 7 * d; x <= 7 * d + 7; ++x) {
                if (x < 7 * d + 7 && s.at(x, y) == kBlack) {
                    ++run;
                    continue;
                }
                // Only a run of exactly one is wrong; horizontal strokes make longer runs, and a
                // run of zero is just white.
                if (run == 1) ADD_FAILURE() << "digit " << d << " has a one-pixel stroke in row " << y;
                run = 0;
            }
        }
    std::vector<int> runs;
    int run = 0;
    // The same walk with its extra step, over the cell of 0 at its middle row, but keeping each
    // run's length. Two runs of two are the left and right sides with the hollow between them.
    for (int x = 0; x <= 7; ++x) {
        if (x < 7 && s.at(x, 5) == kBlack) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    EXPECT_EQ(runs, (std::vector<int>{2, 2}));
}

// ---- for a person to look at ---------------------------------------------

// The images at 8x, and the gauge put together as the painter does it, in
// the build folder. Not a check of looks, only that the pictures get made.
TEST(Pictures, WriteEightTimesEnlargements) {
    const Surface bat = decoded(u"BAT"), num = decoded(u"NUM");
    // An image that failed to decode is empty, and the drawing below needs both.
    ASSERT_FALSE(bat.pixels().empty());
    ASSERT_FALSE(num.pixels().empty());
    const std::string dir = VOLTRIM_TEST_OUT;
    std::string error;
    EXPECT_TRUE(write_png(dir + "/bat-8x.png", bat, bat.bounds(), 8, error)) << error;
    EXPECT_TRUE(write_png(dir + "/num-8x.png", num, num.bounds(), 8, error)) << error;

    struct Gauge {
        const char *name;
        bool plug;
        int tens, units, bar;  // tens < 0: the 100% group
        Pixel fill;
    };
    // bar counts columns of the 25-wide interior: 49% is 12.25 and gives 12, 7% is 1.75 and gives
    // 2, and 100% fills all 25.
    const Gauge gauges[] = {
        {"gauge-49", false, 4, 9, 12, 0x66CCFF},
        {"gauge-07", true, 0, 7, 2, 0xFF0000},
        {"gauge-100", true, -1, 0, 25, 0x00FF00},
    };
    for (const Gauge &g : gauges) {
        Surface screen(42, 20, false, kWhite);
        const Rect all = screen.bounds();
        // Without mains the copy starts at column 10 on both sides, so the first ten columns keep
        // the white they were made with.
        if (g.plug) blit(screen, {0, 0}, all, bat, {0, 0, 42, 20}, kBlack, kWhite);
        else blit(screen, {10, 0}, all, bat, {10, 0, 42, 20}, kBlack, kWhite);
        if (g.tens < 0) {
            blit(screen, {16, 5}, all, num, {77, 0, 101, 11}, kBlack, kWhite);
        } else {
            // Digits are placed eight columns apart though their cells are seven wide, which
            // leaves one clear column between them. Tens of 4 copies columns 28 to 34 to 16 to 22.
            // Only rows 0 to 10 are taken, as row 11 is blank.
            blit(screen, {16, 5}, all, num, {7 * g.tens, 0, 7 * g.tens + 7, 11}, kBlack, kWhite);
            blit(screen, {24, 5}, all, num, {7 * g.units, 0, 7 * g.units + 7, 11}, kBlack, kWhite);
            blit(screen, {32, 5}, all, num, {70, 0, 77, 11}, kBlack, kWhite);
        }
        // Drawn last, over the figures. MaskPen combines by AND, so white turns into the fill
        // colour and black strokes stay black. The bar grows leftward from column 39: 12 columns
        // cover 28 to 39.
        fill_rect(screen, {40 - g.bar, 3, 40, 17}, all, g.fill, Rop2::MaskPen);
        EXPECT_TRUE(write_png(dir + "/" + g.name + "-8x.png", screen, all, 8, error)) << error;
    }
}

}  // namespace
