// Drawing and measuring with the system's face.
#include "text/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <string>

namespace {

using plat::Font;
using plat::kBlack;
using plat::kWhite;
using plat::Pixel;
using plat::Point;
using plat::Rect;
using plat::Surface;

// Checks a 12 px Font by its numbers and by the pixels it leaves on small in-memory surfaces. Most
// tests draw a short text, then compare the advance with measure, or the surface with a second one
// drawn another way, so no reference pictures are needed and the system's face may vary. FontTest
// supplies the font, FontClip adds a table of positions and clips, and changed_area reduces a
// surface to the box of its ink. The last test writes a picture instead of judging pixels.
constexpr Pixel kBackground = 0x00A0B0C0;  // not white, so a blend that ignores the pixels below shows

class FontTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without a font
    // reports this message rather than a string of misleading mismatches.
    void SetUp() override {
        ASSERT_TRUE(font.available()) << "no system font: install fonts-dejavu-core (or set VOLTRIM_FONT)";
    }
    Font font{12};
};

// The smallest rect holding every pixel that differs from `background`.
Rect changed_area(const Surface &s, Pixel background) {
    // Starts from a default Rect and grows it by one-pixel boxes whose right and bottom are
    // exclusive: a lone changed pixel at (3, 5) gives {3, 5, 4, 6}. With no changed pixel the
    // default comes back, which callers test with empty().
    Rect r;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) != background) r = r.united({x, y, x + 1, y + 1});
    return r;
}

// The bounds are loose because the face is whatever the system has: an ascent of 7 to 12, and a
// line height above the ascent but at most 24.
TEST_F(FontTest, MetricsFitThePixelSize) {
    EXPECT_GT(font.ascent(), 12 / 2);
    EXPECT_LE(font.ascent(), 12);
    EXPECT_GT(font.line_height(), font.ascent());
    EXPECT_LE(font.line_height(), 2 * 12);
}

TEST_F(FontTest, MeasureGrowsWithTheText) {
    EXPECT_EQ(font.measure(u""), 0);
    const int a = font.measure(u"a");
    EXPECT_GT(a, 0);
    EXPECT_GT(font.measure(u"ab"), a);
    EXPECT_GT(font.measure(u"abc"), font.measure(u"ab"));
    EXPECT_LT(font.measure(u"iii"), font.measure(u"WWW")) << "a proportional face";
}

TEST_F(FontTest, BiggerSizeIsWider) {
    Font big(24);
    EXPECT_GT(big.measure(u"Status..."), font.measure(u"Status..."));
    EXPECT_GT(big.line_height(), font.line_height());
}

TEST_F(FontTest, DrawStaysInsideTheMeasuredLineBox) {
    Surface s(160, 40, false, kWhite);
    const std::u16string text = u"Bttery Status...";
    // Starting away from the surface's corner leaves room on the left and above, where stray ink
    // would show instead of being cut off.
    const Point at{10, 8};
    const int advance = font.draw(s, at, s.bounds(), text, kBlack);
    EXPECT_EQ(advance, font.measure(text));
    const Rect inked = changed_area(s, kWhite);
    ASSERT_FALSE(inked.empty()) << "nothing drawn";
    const Rect box = Rect::of(at, {advance, font.line_height()});
    // The intersection equals the ink's own box only when that box lies wholly inside the line
    // box.
    EXPECT_EQ(inked.intersected(box), inked) << "ink at " << inked.left << "," << inked.top << "-" << inked.right << ","
                                             << inked.bottom << " outside the line box";
    // Ink reaches above and below the baseline ('B' and 'y').
    const int baseline = at.y + font.ascent();
    // With an ascent of 11 the baseline is at 19, so the ink must start above row 14 and its
    // exclusive bottom must be past 20.
    EXPECT_LT(inked.top, baseline - font.ascent() / 2);
    EXPECT_GT(inked.bottom, baseline + 1);
}

TEST_F(FontTest, AntiAliasingGivesIntermediateGreys) {
    Surface s(120, 30, false, kWhite);
    font.draw(s, {4, 4}, s.bounds(), u"Status... About Exit", kBlack);
    std::set<Pixel> greys;
    for (Pixel p : s.pixels()) {
        ASSERT_EQ((p >> 16) & 0xFF, p & 0xFF) << std::hex << p << " is not grey";
        ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << std::hex << p << " is not grey";
        if (p != kBlack && p != kWhite) greys.insert(p);
    }
    // Glyphs drawn without smoothing would leave this set empty, since pure black and white are
    // not put in it.
    EXPECT_GE(greys.size(), 8u);
}

// Red over blue: with the coverage as alpha every pixel is a mix of the two,
// so its red and blue add up to one full channel and green stays zero.
TEST_F(FontTest, CoverageBlendsOverTheExistingPixels) {
    Surface s(120, 30, false, 0x0000FF);
    font.draw(s, {4, 4}, s.bounds(), u"About", 0xFF0000);
    int mixed = 0;
    for (Pixel p : s.pixels()) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_EQ(g, 0) << std::hex << p;
        // A coverage of 100 out of 255 gives red 100 and blue 155; the tolerance of 1 allows for
        // rounding in the blend.
        ASSERT_NEAR(r + b, 255, 1) << std::hex << p;
        // Both channels must be clearly present, so nearly pure red or blue pixels do not count as
        // mixed.
        if (r > 30 && b > 30) ++mixed;
    }
    EXPECT_GT(mixed, 0);
}

TEST_F(FontTest, DrawingTwiceDarkensTheEdges) {
    Surface once(80, 30, false, kWhite);
    font.draw(once, {4, 4}, once.bounds(), u"Exit", kBlack);
    Surface twice = once;
    font.draw(twice, {4, 4}, twice.bounds(), u"Exit", kBlack);
    int darker = 0;
    for (size_t i = 0; i < once.pixels().size(); ++i) {
        // Black on white yields greys, so comparing whole pixel values compares brightness. An
        // edge near 0x80 after one pass falls to about 0x40 after two, while solid black and
        // untouched white stay equal, which is why equality is allowed here.
        ASSERT_LE(twice.pixels()[i], once.pixels()[i]);
        if (twice.pixels()[i] < once.pixels()[i]) ++darker;
    }
    EXPECT_GT(darker, 0) << "the second pass overwrote instead of blending";
}

struct ClipCase {
    const char *name;
    Point at;
    Rect clip;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's bytes.
void PrintTo(const ClipCase &c, std::ostream *os) { *os << c.name; }

class FontClip : public FontTest, public testing::WithParamInterface<ClipCase> {};

// A clipped draw equals the unclipped one inside the clip and leaves the
// rest alone.
TEST_P(FontClip, ClippedDrawIsTheFullDrawMasked) {
    const ClipCase &c = GetParam();
    const std::u16string text = u"BatteryVoltage: 3987 mV";
    Surface full(100, 24, false, kBackground);
    const int full_advance = font.draw(full, c.at, full.bounds(), text, kBlack);
    Surface clipped(100, 24, false, kBackground);
    // The advance must not depend on the clip, so even an empty clip or text far off the surface
    // returns the full width.
    EXPECT_EQ(font.draw(clipped, c.at, c.clip, text, kBlack), full_advance);

    // The clip may reach past the surface: {-50, -50, 500, 500} comes down to {0, 0, 100, 24}. For
    // left_half, column 39 must match the full draw and column 40 must still be background.
    const Rect visible = c.clip.intersected(clipped.bounds());
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x) {
            const Pixel want = visible.contains({x, y}) ? full.at(x, y) : kBackground;
            ASSERT_EQ(clipped.at(x, y), want) << "at " << x << "," << y;
        }
}

// The empty clip has equal left and right edges, 30 and 30. The last case starts 10 pixels short
// of INT_MAX, less than the text's width, so it exercises positions where adding the advance in
// plain int would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontClip,
    testing::Values(ClipCase{"left_half", {2, 2}, {0, 0, 40, 24}}, ClipCase{"middle_band", {2, 2}, {10, 8, 60, 14}},
                    ClipCase{"clip_past_the_surface", {2, 2}, {-50, -50, 500, 500}},
                    ClipCase{"empty_clip", {2, 2}, {30, 5, 30, 20}},
                    ClipCase{"text_hanging_off_left_and_top", {-25, -6}, {0, 0, 100, 24}},
                    ClipCase{"text_hanging_off_right_and_bottom", {70, 14}, {0, 0, 100, 24}},
                    ClipCase{"far_off_the_surface", {INT_MAX - 10, INT_MIN + 10}, {0, 0, 100, 24}}),
    [](const testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });

// Cut at the surface's top-left edge, the line is the same line shifted.
TEST_F(FontTest, LineCutByTheSurfaceEdgeKeepsItsPlace) {
    // The offset is the difference of the two starting points: 25 - (-20) = 45 and 8 - (-3) = 11.
    // The largest coordinates looked up in `whole` are 139 and 32, inside its 150 by 40, so a
    // change to these sizes or positions must keep that true.
    const std::u16string text = u"BatteryVoltage";
    Surface whole(150, 40, false, kBackground);
    font.draw(whole, {25, 8}, whole.bounds(), text, kBlack);
    Surface cut(95, 22, false, kBackground);
    font.draw(cut, {-20, -3}, cut.bounds(), text, kBlack);
    // `cut` shows `whole` from (45, 11) on.
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x) ASSERT_EQ(cut.at(x, y), whole.at(x + 45, y + 11)) << x << "," << y;
    EXPECT_FALSE(changed_area(cut, kBackground).empty());
}

TEST_F(FontTest, SurrogatePairIsOneCharacter) {
    const int plain = font.measure(u"ab");
    EXPECT_GT(font.measure(u"a\U0001F50Bb"), plain);
    Surface s(80, 30, false, kWhite);
    EXPECT_EQ(font.draw(s, {2, 2}, s.bounds(), u"a\U0001F50Bb", kBlack), font.measure(u"a\U0001F50Bb"));
    // Decoded as a pair, not as two replacement characters.
    EXPECT_NE(font.measure(u"a\U0001F50Bb"), font.measure(u"a\uFFFD\uFFFDb"));
}

TEST_F(FontTest, LoneSurrogatesShowAsReplacementCharacter) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(font.measure(u"a\xD83D"
                           u"b"),
              font.measure(u"a\uFFFDb"));
    EXPECT_EQ(font.measure(u"a\xDD0B"
                           u"b"),
              font.measure(u"a\uFFFDb"));
    // A high surrogate as the last unit has nothing after it to pair with, so the decoder must
    // stop at the end of the text.
    EXPECT_EQ(font.measure(u"ab\xD83D"), font.measure(u"ab\uFFFD"));
}

// A private-use code point no face has: the notdef glyph takes its place.
TEST_F(FontTest, MissingGlyphDrawsNotdef) {
    Surface s(40, 30, false, kWhite);
    const int advance = font.draw(s, {2, 2}, s.bounds(), u"\U0010FFFD", kBlack);
    EXPECT_GT(advance, 0);
    EXPECT_FALSE(changed_area(s, kWhite).empty());
}

TEST_F(FontTest, MonochromeSurfaceKeepsOnlyBlackAndWhite) {
    Surface s(80, 30, true, kWhite);
    // The ink is a dark grey on purpose: neither it nor any blend of it with white may reach a
    // monochrome surface, where each pixel has to end up fully black or white.
    font.draw(s, {2, 2}, s.bounds(), u"Status", 0x404040);
    int black = 0;
    for (Pixel p : s.pixels()) {
        ASSERT_TRUE(p == kBlack || p == kWhite) << std::hex << p;
        black += p == kBlack;
    }
    EXPECT_GT(black, 0);
}

// Writes a binary PPM, three bytes a pixel in the order red, green, blue; the casts keep the low
// eight bits, so 0xFFFF00 becomes FF FF 00. The ASSERT needs a void function and leaves only this
// one, so the caller carries on after a failure.
void write_ppm(const std::string &path, const Surface &s) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << s.width() << " " << s.height() << "\n255\n";
    for (Pixel p : s.pixels()) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// Leaves a picture of the menu and box texts in the build folder, for a
// person to judge what no pixel count can.
TEST(FontSample, WritesAPictureOfRenderedLines) {
    Surface s(240, 110, false, kWhite);
    int y = 4;
    for (int size : {11, 12, 13}) {
        Font f(size);
        ASSERT_TRUE(f.available());
        f.draw(s, {4, y}, s.bounds(), u"About  Status...  Exit  \u00e9\U0001F50B", kBlack);
        y += f.line_height() + 2;
    }
    Font f(12);
    // The box holds two lines with 4 pixels above and below: a line height of 14 makes it 36 high,
    // with the lines starting at y + 4 and y + 18.
    s.fill({0, y, 240, y + 2 * f.line_height() + 8}, 0x000080);
    f.draw(s, {4, y + 4}, s.bounds(), u"BatteryVoltage: 3987 mV", kWhite);
    f.draw(s, {4, y + 4 + f.line_height()}, s.bounds(), u"BatteryTemperature: 31 C", 0xFFFF00);
    const std::string path = std::string(VOLTRIM_TEST_OUTPUT_DIR) + "/text_sample.ppm";
    write_ppm(path, s);
    EXPECT_TRUE(std::ifstream(path).good());
}

}  // namespace
