/*
 * Draws on surfaces of a few pixels and compares the result with text pictures, single pixels or a
 * model worked out inside the test. The mixes come first, because the later tests rely on them:
 * fills use CopyPen so that only the geometry matters, and frames use XorPen so that double
 * drawing shows. The copy tests then cover the two conversions between monochrome and colour,
 * clipping, overlap and empty surfaces. The tests share constants and case tables but no surface,
 * so they can run in any order.
 */
#include "gdi/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "picture.h"

using namespace plat;
using test::picture;

namespace {

constexpr Pixel kGround = 0x112233;  // a sentinel no operation here produces
constexpr Pixel kInk = 0xFFFFFF;
// A colour outside these three prints as '?', so a wrong mix looks different from a pixel that was
// missed or drawn outside the area.
const std::map<Pixel, char> kKeys{{kGround, '.'}, {kInk, '#'}, {kBlack, 'k'}};

// ---- mixes ---------------------------------------------------------------

struct MixCase {
    Rop2 rop2;
    const char *name;
    // Works on whole 32-bit words, so a complement also sets the top byte. The caller cuts the
    // result to 24 bits: ~0x123456 is 0xFFEDCBA9 and is compared as 0xEDCBA9.
    std::function<uint32_t(uint32_t, uint32_t)> definition;
};

// Holds the sixteen possible boolean functions of one pen bit and one destination bit, once each.
const MixCase kMixes[] = {
    {Rop2::Black, "R2_BLACK", [](uint32_t, uint32_t) { return 0u; }},
    {Rop2::NotMergePen, "R2_NOTMERGEPEN", [](uint32_t p, uint32_t d) { return ~(p | d); }},
    {Rop2::MaskNotPen, "R2_MASKNOTPEN", [](uint32_t p, uint32_t d) { return ~p & d; }},
    {Rop2::NotCopyPen, "R2_NOTCOPYPEN", [](uint32_t p, uint32_t) { return ~p; }},
    {Rop2::MaskPenNot, "R2_MASKPENNOT", [](uint32_t p, uint32_t d) { return p & ~d; }},
    {Rop2::Not, "R2_NOT", [](uint32_t, uint32_t d) { return ~d; }},
    {Rop2::XorPen, "R2_XORPEN", [](uint32_t p, uint32_t d) { return p ^ d; }},
    {Rop2::NotMaskPen, "R2_NOTMASKPEN", [](uint32_t p, uint32_t d) { return ~(p & d); }},
    {Rop2::MaskPen, "R2_MASKPEN", [](uint32_t p, uint32_t d) { return p & d; }},
    {Rop2::NotXorPen, "R2_NOTXORPEN", [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
    {Rop2::Nop, "R2_NOP", [](uint32_t, uint32_t d) { return d; }},
    {Rop2::MergeNotPen, "R2_MERGENOTPEN", [](uint32_t p, uint32_t d) { return ~p | d; }},
    {Rop2::CopyPen, "R2_COPYPEN", [](uint32_t p, uint32_t) { return p; }},
    {Rop2::MergePenNot, "R2_MERGEPENNOT", [](uint32_t p, uint32_t d) { return p | ~d; }},
    {Rop2::MergePen, "R2_MERGEPEN", [](uint32_t p, uint32_t d) { return p | d; }},
    {Rop2::White, "R2_WHITE", [](uint32_t, uint32_t) { return ~0u; }},
};

// The first four pairs give the four combinations of a pen bit and a destination bit, uniform over
// the colour. The last three vary from bit to bit, so an op that confused bytes or operands would
// show.
const std::pair<Pixel, Pixel> kPairs[] = {
    {0x000000, 0x000000}, {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF},
    {0x66CCFF, 0xFFFFFF}, {0x123456, 0xFEDCBA}, {0xF0F0F0, 0x0FF00F},
};

TEST(Mix, EachOpFollowsItsBooleanDefinition) {
    for (const MixCase &c : kMixes)
        for (auto [pen, dst] : kPairs)
            EXPECT_EQ(mix(c.rop2, pen, dst), c.definition(pen, dst) & 0xFFFFFF)
                << c.name << " pen " << std::hex << pen << " dst " << dst;
}

// The op number less one is the op's truth table: bit (2 * pen + dst) is the
// result for that pair of bits. An oracle that shares nothing with the code.
TEST(Mix, EachOpNumberEncodesItsTruthTable) {
    for (int op = 1; op <= 16; ++op)
        for (int pen = 0; pen <= 1; ++pen)
            for (int dst = 0; dst <= 1; ++dst) {
                // For op 9, op - 1 is 8, binary 1000. Bit 3 alone is set, which is pen 1 and dst
                // 1, so white is expected there and black for the other three pairs: an AND.
                const Pixel want = ((op - 1) >> (2 * pen + dst)) & 1 ? 0xFFFFFF : 0;
                EXPECT_EQ(mix(static_cast<Rop2>(op), pen ? 0xFFFFFF : 0, dst ? 0xFFFFFF : 0), want)
                    << "op " << op << " pen " << pen << " dst " << dst;
            }
}

TEST(Mix, UnknownOpCopiesThePen) {
    // 0 and 17 lie just outside the valid range 1 to 16; -1 and INT_MAX would break a table lookup
    // that trusted the number. Pen and destination differ, so an op that left the destination
    // alone would fail.
    for (int op : {0, -1, 17, INT_MAX})
        EXPECT_EQ(mix(static_cast<Rop2>(op), 0x123456, 0xABCDEF), 0x123456u) << "op " << op;
}

TEST(Mix, BitsAboveTheColourAreDropped) {
    // CopyPen passes the pen through unchanged, so its top byte would reach the surface if the mix
    // did not cut it off. A stray byte there would make equal colours compare as different.
    EXPECT_EQ(mix(Rop2::CopyPen, 0xFF123456, 0), 0x123456u);
    EXPECT_EQ(mix(Rop2::Not, 0, 0xFF000000), 0xFFFFFFu);
}

TEST(NearestMono, SplitsByBrightness) {
    // The two greys pin the threshold between 0x7F and 0x80. Pure green counts as white while pure
    // red and pure blue count as black, so the channels carry different weights; a plain average
    // would give the same answer for the three.
    const std::pair<Pixel, Pixel> cases[] = {
        {0x000000, kBlack}, {0xFFFFFF, kWhite}, {0x808080, kWhite}, {0x7F7F7F, kBlack},
        {0xFF0000, kBlack}, {0x00FF00, kWhite}, {0x0000FF, kBlack}, {0xFFCC00, kWhite},
    };
    for (auto [in, want] : cases) EXPECT_EQ(nearest_mono(in), want) << std::hex << in;
}

// ---- fills and frames ----------------------------------------------------

struct AreaCase {
    const char *what;
    Rect area;
    Rect clip;
    // Four rows of six characters, matching the 6 by 4 surface the cases are drawn on.
    const char *want;
};

// Stands for no clipping. Its width, INT_MAX - INT_MIN, does not fit in an int, so code that
// subtracts its edges before intersecting it with something smaller overflows.
const Rect kAll{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

TEST(FillRect, CoversTheHalfOpenAreaInsideClipAndSurface) {
    // Right and bottom are exclusive: {1, 1, 4, 3} covers columns 1 to 3 and rows 1 to 2. A rect
    // whose right is not beyond its left covers nothing, and an inverted one is not turned round.
    const AreaCase cases[] = {
        {"inside",
         {1, 1, 4, 3},
         kAll,
         "......\n"
         ".###..\n"
         ".###..\n"
         "......\n"},
        {"clipped",
         {0, 0, 6, 4},
         {2, 1, 4, 3},
         "......\n"
         "..##..\n"
         "..##..\n"
         "......\n"},
        {"past the top left",
         {-3, -3, 2, 2},
         kAll,
         "##....\n"
         "##....\n"
         "......\n"
         "......\n"},
        {"past the bottom right",
         {4, 2, 100, 100},
         kAll,
         "......\n"
         "......\n"
         "....##\n"
         "....##\n"},
        {"zero width", {3, 0, 3, 4}, kAll, "......\n......\n......\n......\n"},
        {"inverted", {4, 3, 1, 1}, kAll, "......\n......\n......\n......\n"},
        {"clip elsewhere", {0, 0, 3, 3}, {3, 3, 6, 4}, "......\n......\n......\n......\n"},
        {"outside the surface", {6, 0, 9, 4}, kAll, "......\n......\n......\n......\n"},
    };
    for (const AreaCase &c : cases) {
        // A fresh surface per case, so ink left by one case cannot hide a gap in the next.
        Surface s(6, 4, false, kGround);
        fill_rect(s, c.area, c.clip, kInk, Rop2::CopyPen);
        EXPECT_EQ(picture(s, kKeys), c.want) << c.what;
    }
}

TEST(FillRect, MasksIntoTheGround) {
    // The gauge's fill: white takes the brush colour, black strokes stay.
    Surface s(3, 1, false, kWhite);
    s.at(1, 0) = kBlack;
    // The mix is pen AND destination: white 0xFFFFFF takes 0x66CCFF whole, and black stays 0
    // whatever the pen.
    fill_rect(s, s.bounds(), s.bounds(), 0x66CCFF, Rop2::MaskPen);
    EXPECT_EQ(s.at(0, 0), 0x66CCFFu);
    EXPECT_EQ(s.at(1, 0), kBlack);
    EXPECT_EQ(s.at(2, 0), 0x66CCFFu);
}

TEST(FillRect, KeepsAMonochromeSurfaceBlackAndWhite) {
    struct Case {
        Pixel colour;
        Rop2 rop2;
        // One fill answers both: pixel 0 starts white and pixel 1 black.
        Pixel on_white, on_black;
    };
    // The results must be black or white even where the plain mix is neither: 0xFF0000 masked onto
    // white would give 0xFF0000, and 0x66CCFF xor white would give 0x993300.
    const Case cases[] = {
        {0x66CCFF, Rop2::CopyPen, kWhite, kWhite},  // light: white
        {0xFF0000, Rop2::CopyPen, kBlack, kBlack},  // dark: black
        {0xFF0000, Rop2::MaskPen, kBlack, kBlack},  // dark masks to black
        {0x66CCFF, Rop2::XorPen, kBlack, kWhite},   // xor with white inverts
        {0x123456, Rop2::Not, kBlack, kWhite},      // the pen does not count
    };
    for (const Case &c : cases) {
        Surface s(2, 1, true, kWhite);
        s.at(1, 0) = kBlack;
        fill_rect(s, s.bounds(), s.bounds(), c.colour, c.rop2);
        EXPECT_EQ(s.at(0, 0), c.on_white) << std::hex << c.colour << " op " << std::dec << static_cast<int>(c.rop2);
        EXPECT_EQ(s.at(1, 0), c.on_black) << std::hex << c.colour << " op " << std::dec << static_cast<int>(c.rop2);
    }
}

// Drawn with xor, so a pixel mixed twice would show as untouched ground.
TEST(FrameRect, MixesEachOutlinePixelOnce) {
    // The thin shapes are where opposite edges fall on the same pixels, and in the box the corners
    // belong to two edges. The outline is that of the area and not of its visible part: the
    // clipped case shows the top and left edges and gets no new edge along the clip.
    const AreaCase cases[] = {
        {"box",
         {1, 0, 5, 4},
         kAll,
         ".####.\n"
         ".#..#.\n"
         ".#..#.\n"
         ".####.\n"},
        {"one column",
         {2, 0, 3, 4},
         kAll,
         "..#...\n"
         "..#...\n"
         "..#...\n"
         "..#...\n"},
        {"one row",
         {1, 2, 5, 3},
         kAll,
         "......\n"
         "......\n"
         ".####.\n"
         "......\n"},
        {"one pixel",
         {3, 1, 4, 2},
         kAll,
         "......\n"
         "...#..\n"
         "......\n"
         "......\n"},
        {"two by two",
         {0, 0, 2, 2},
         kAll,
         "##....\n"
         "##....\n"
         "......\n"
         "......\n"},
        {"two rows",
         {1, 1, 5, 3},
         kAll,
         "......\n"
         ".####.\n"
         ".####.\n"
         "......\n"},
        {"past the top left",
         {-1, -1, 3, 3},
         kAll,
         "..#...\n"
         "..#...\n"
         "###...\n"
         "......\n"},
        {"clipped",
         {0, 0, 6, 4},
         {0, 0, 3, 2},
         "###...\n"
         "#.....\n"
         "......\n"
         "......\n"},
        {"empty", {2, 2, 2, 2}, kAll, "......\n......\n......\n......\n"},
    };
    for (const AreaCase &c : cases) {
        Surface s(6, 4, false, kGround);
        // The pen is 0xFFFFFF ^ 0x112233 = 0xEEDDCC. Mixed once with the ground it gives ink;
        // mixed a second time it gives 0x112233 again, which prints as '.'.
        frame_rect(s, c.area, c.clip, kInk ^ kGround, Rop2::XorPen);
        EXPECT_EQ(picture(s, kKeys), c.want) << c.what;
    }
}

// ---- copies --------------------------------------------------------------

TEST(Blit, MonochromeOnColourTakesTextAndBackground) {
    Surface src(3, 2, true, kWhite);
    src.at(0, 0) = kBlack;
    src.at(2, 1) = kBlack;
    Surface dst(3, 2, false, kGround);
    const Pixel text = 0x0000FF, bk = 0xFFCC00;
    // Black source pixels become the text colour and white ones the background colour.
    blit(dst, {0, 0}, dst.bounds(), src, src.bounds(), text, bk);
    EXPECT_EQ(picture(dst, {{text, 't'}, {bk, 'b'}}), "tbb\nbbt\n");
}

TEST(Blit, ColourOnMonochromeIsWhiteWhereItEqualsTheBackground) {
    const Pixel bk = 0x336699;
    Surface src(4, 1, false, bk);
    // 0x336698 against 0x336699: the comparison is exact, not by nearness.
    src.at(1, 0) = bk ^ 1;  // one bit off is not the background
    // White turns black here because it is not the background colour, which shows that brightness
    // plays no part.
    src.at(2, 0) = kWhite;
    src.at(3, 0) = kBlack;
    Surface dst(4, 1, true, kBlack);
    blit(dst, {0, 0}, dst.bounds(), src, src.bounds(), kBlack, bk);
    EXPECT_EQ(picture(dst, {{kWhite, 'w'}, {kBlack, 'k'}}), "wkkk\n");
}

TEST(Blit, SameKindsCopyAsIs) {
    Surface mono(2, 1, true, kWhite);
    mono.at(0, 0) = kBlack;
    Surface mono_dst(2, 1, true, kGround);
    // Text and background are passed as white and black, the reverse of the pixels they would
    // replace, so a conversion by mistake would invert the copy.
    blit(mono_dst, {0, 0}, mono_dst.bounds(), mono, mono.bounds(), kWhite, kBlack);
    EXPECT_EQ(mono_dst.at(0, 0), kBlack);
    EXPECT_EQ(mono_dst.at(1, 0), kWhite);

    Surface colour(2, 1, false, 0xABCDEF);
    Surface colour_dst(2, 1, false, kGround);
    // The background equals the source colour, so treating this copy as one to monochrome would
    // give white instead of 0xABCDEF.
    blit(colour_dst, {0, 0}, colour_dst.bounds(), colour, colour.bounds(), kBlack, 0xABCDEF);
    EXPECT_EQ(colour_dst.at(1, 0), 0xABCDEFu);
}

// The clipping table is checked against a per-pixel model: a destination
// pixel takes the source pixel it maps to if that lies in the source rect
// and the source, and the destination pixel lies in the clip.
TEST(Blit, ClipsToSourceClipAndDestination) {
    struct Case {
        const char *what;
        Point at;
        Rect clip;
        Rect src_rect;
    };
    const Case cases[] = {
        {"inside", {1, 1}, kAll, {0, 0, 4, 3}},
        {"past the left", {-2, 1}, kAll, {0, 0, 4, 3}},
        {"past the right", {4, 1}, kAll, {0, 0, 4, 3}},
        {"past the top", {1, -2}, kAll, {0, 0, 4, 3}},
        {"past the bottom", {1, 4}, kAll, {0, 0, 4, 3}},
        {"source rect past the source", {2, 2}, kAll, {-1, -1, 2, 2}},
        {"source rect beyond the source", {0, 0}, kAll, {4, 0, 8, 3}},
        {"inner part of the source", {0, 0}, kAll, {1, 1, 3, 3}},
        {"clip cuts", {0, 0}, {1, 1, 3, 5}, {0, 0, 4, 3}},
        {"clip outside", {0, 0}, {10, 10, 20, 20}, {0, 0, 4, 3}},
        {"far away", {INT_MAX, INT_MAX}, kAll, {0, 0, 4, 3}},
        {"far before", {INT_MIN, INT_MIN}, kAll, {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}},
        {"inverted source rect", {0, 0}, kAll, {3, 3, 0, 0}},
    };
    Surface src(4, 3, false);
    // Gives the source pixels distinct colours, none equal to the ground: (2, 1) is 0x020300. A
    // copy shifted by one pixel therefore fails.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.at(x, y) = 0x010000 * (y + 1) + 0x000100 * (x + 1);
    const Rect src_bounds = src.bounds();

    for (const Case &c : cases) {
        Surface dst(6, 5, false, kGround);
        blit(dst, c.at, c.clip, src, c.src_rect, kBlack, kWhite);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                // Needs 64 bits: in the far before case x = 0 gives 0 + 2147483648 + 2147483646 =
                // 4294967294. With the source rect starting at -1 and the copy placed at 2, x = 2
                // maps to -1 and stays ground, while x = 3 maps to 0; clipping must not shift the
                // picture.
                const int64_t sx = int64_t{x} - c.at.x + c.src_rect.left;
                const int64_t sy = int64_t{y} - c.at.y + c.src_rect.top;
                const bool in_rect =
                    sx >= c.src_rect.left && sx < c.src_rect.right && sy >= c.src_rect.top && sy < c.src_rect.bottom;
                const bool in_src =
                    sx >= src_bounds.left && sx < src_bounds.right && sy >= src_bounds.top && sy < src_bounds.bottom;
                const bool copied = in_rect && in_src && c.clip.contains({x, y});
                // The casts lose nothing, since copied implies that sx and sy lie within the
                // source.
                const Pixel want = copied ? src.at(static_cast<int>(sx), static_cast<int>(sy)) : kGround;
                EXPECT_EQ(dst.at(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(Blit, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
    Surface s(5, 1, false);
    for (int x = 0; x < 5; ++x) s.at(x, 0) = static_cast<Pixel>(x + 1);
    // Moves right by one. A plain left-to-right loop would read pixels it had just written and
    // leave 1, 1, 1, 1, 1.
    blit(s, {1, 0}, s.bounds(), s, {0, 0, 4, 1}, kBlack, kWhite);
    EXPECT_EQ(s.pixels(), (std::vector<Pixel>{1, 1, 2, 3, 4}));
    // Moves back left, where a right-to-left loop would smear the last 4 over the row. With both
    // directions tested, no single fixed order passes.
    blit(s, {0, 0}, s.bounds(), s, {1, 0, 5, 1}, kBlack, kWhite);
    EXPECT_EQ(s.pixels(), (std::vector<Pixel>{1, 2, 3, 4, 4}));
}

TEST(Blit, EmptySurfacesAreHarmless) {
    Surface empty;
    Surface dst(2, 2, false, kGround);
    blit(dst, {0, 0}, kAll, empty, {0, 0, 2, 2}, kBlack, kWhite);
    // With an empty destination there is nothing to look at afterwards; this call and the fill
    // below just have to return.
    blit(empty, {0, 0}, kAll, dst, dst.bounds(), kBlack, kWhite);
    fill_rect(empty, kAll, kAll, kInk, Rop2::CopyPen);
    EXPECT_EQ(dst.pixels(), std::vector<Pixel>(4, kGround));
}

}  // namespace
