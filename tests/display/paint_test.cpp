// What the gauge looks like for a reading, checked against a picture put
// together from the two images by hand: the battery, the glyphs, and the
// fill ANDed into the interior.

#include <gtest/gtest.h>

#include "gauge_fixture.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "res/resources.h"

using gauge_test::Gauge;
using gauge_test::volts_for;
using plat::Pixel;
using plat::Surface;

namespace {

// ANDed over the picture, a fill turns white pixels into its own colour and leaves black ones
// black.
constexpr Pixel kGreen = 0x00FF00, kLightBlue = 0x66CCFF, kAmber = 0xFFCC00, kRed = 0xFF0000;

// A missing resource or one that does not decode gives an empty Surface, not a test failure at
// this point.
Surface image(const char16_t *name) {
    const auto *r = plat::find_resource(plat::program_resources(), name, u"BITMAP");
    return r ? plat::decode_dib(r->data).value_or(Surface()) : Surface();
}

// Rows are read from the top of the source, so fx alone picks the piece: NUM is used as one
// horizontal strip.
void copy(Surface &to, int x, int y, const Surface &from, int fx, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) to.at(x + i, y + j) = from.at(fx + i, j);
}

// The client area as it should be for what the gauge shows.
Surface expected(int percent, bool plug, Pixel fill) {
    const Surface bat = image(u"BAT"), num = image(u"NUM");
    Surface out(42, 20);
    // The plug takes the ten leftmost columns of BAT. Without it only columns 10 to 41 are copied,
    // and the rest stay as the new Surface has them.
    if (plug) copy(out, 0, 0, bat, 0, 42, 20);
    else {
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 42; ++x) out.at(x, y) = bat.at(x, y);
    }
    // In NUM the ten digits take 7 columns each (0 to 69), the percent sign 70 to 76, and a
    // ready-made picture for 100 starts at 77. Below 100 there are two digits, so 5 shows as 05;
    // 61 takes its 6 from column 42 and its 1 from column 7.
    if (percent == 100) copy(out, 16, 5, num, 77, 24, 11);
    else {
        copy(out, 16, 5, num, 7 * (percent / 10), 7, 11);
        copy(out, 24, 5, num, 7 * (percent % 10), 7, 11);
        copy(out, 32, 5, num, 70, 7, 11);
    }
    // One column for each full 4 percent, growing leftwards from column 39: 61 gives 15 columns,
    // 25 to 39, and anything under 4 gives none. This comes after the digits because the fill is
    // ANDed over them too.
    const int bar = percent / 4;
    for (int y = 3; y < 17; ++y)
        for (int x = 40 - bar; x < 40; ++x) out.at(x, y) &= fill;
    return out;
}

// Returns an empty string when the pictures agree, so a failed EXPECT_EQ against "" prints the
// first difference. Only want's bounds are walked, so got must be at least that large.
std::string diff(const Surface &got, const Surface &want) {
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.at(x, y) != want.at(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "first difference at (%d, %d): got %06X, want %06X", x, y, got.at(x, y),
                              want.at(x, y));
                return buf;
            }
    return "";
}

struct Case {
    int percent;
    Pixel fill;  // with a battery flag other than 9
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.percent << "%"; }

class Shows : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Shows, DigitsBatteryAndFillForThePercentage) {
    const Case c = GetParam();
    Gauge g;
    g.battery(volts_for(c.percent), 0, 1);
    g.start();
    g.wait(1);
    const Surface got = g.client();
    g.save("gauge-" + std::to_string(c.percent), got);
    EXPECT_EQ(g.shown(), c.percent);
    EXPECT_EQ(diff(got, expected(c.percent, false, c.fill)), "");
}

// The values stand on both sides of each colour change, 10 and 11, 40 and 41, and at the ends: an
// empty bar at 0, the last two-digit number, and the separate picture for 100.
INSTANTIATE_TEST_SUITE_P(Paint, Shows,
                         testing::Values(Case{0, kRed}, Case{5, kRed}, Case{10, kRed}, Case{11, kAmber},
                                         Case{40, kAmber}, Case{41, kLightBlue}, Case{99, kLightBlue},
                                         Case{100, kLightBlue}));

class ChargingFlag : public testing::TestWithParam<std::pair<int, Pixel>> {};

// Green only for exactly high-and-charging; other flags follow the percentage.
TEST_P(ChargingFlag, DecidesGreen) {
    const auto [flag, colour] = GetParam();
    Gauge g;
    // On mains the same percentage takes a higher voltage, hence the 50 added. 30 lies in the
    // amber range, so a flag that does not force green shows amber.
    g.battery(volts_for(30) + 50, 1, static_cast<uint8_t>(flag));  // on mains
    g.start();
    g.wait(1);
    EXPECT_EQ(g.fill_colour(), colour & 0xFFFFFF) << "flag " << flag;
    EXPECT_EQ(diff(g.client(), expected(30, true, colour)), "");
}

// 9 is 8 and 1 together; each alone must not give green, nor must the neighbouring 10.
INSTANTIATE_TEST_SUITE_P(Paint, ChargingFlag,
                         testing::Values(std::pair{9, kGreen}, std::pair{8, kAmber}, std::pair{10, kAmber},
                                         std::pair{1, kAmber}, std::pair{0, kAmber}));

class Plug : public testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(Plug, ShowsOnMainsAndWhenUnknown) {
    const auto [ac, shown] = GetParam();
    Gauge g;
    g.battery(3900, static_cast<uint8_t>(ac));
    g.start();
    g.wait(1);
    EXPECT_EQ(g.plug(), shown) << "ac " << ac;
}

INSTANTIATE_TEST_SUITE_P(Paint, Plug, testing::Values(std::pair{0, false}, std::pair{1, true}, std::pair{255, true}));

// There is no wait after start, so the battery set here has not been read yet. The red passed to
// expected touches no pixel, as the bar is empty at 0.
TEST(Paint, BeforeTheFirstTickZeroZeroPercentNoBarNoPlug) {
    Gauge g;
    g.battery(4000, 1, 9);
    g.start();
    EXPECT_EQ(g.shown(), 0);
    EXPECT_EQ(g.bar(), 0);
    EXPECT_FALSE(g.plug());
    EXPECT_EQ(diff(g.client(), expected(0, false, kRed)), "");
    g.save("gauge-start", g.client());
}

TEST(Paint, UnpluggingClearsThePlugAtTheNextPaint) {
    Gauge g;
    g.battery(3900, 1);  // 55 % on mains
    g.start();
    g.wait(1);
    ASSERT_TRUE(g.plug());
    g.battery(3950, 0);  // off mains the same battery reads 60: a jump, held
    g.wait(1);
    EXPECT_TRUE(g.plug());
    // 61 is one step from the held 60 but six from the 55 on screen, and is still expected to
    // show.
    g.battery(3960, 0);  // 61: shown, and painted without the plug
    g.wait(1);
    EXPECT_EQ(g.shown(), 61);
    EXPECT_FALSE(g.plug());
    EXPECT_EQ(diff(g.client(), expected(61, false, kLightBlue)), "");
}

TEST(Paint, ManyPaintsLeaveNoDrawingObjectsBehind) {
    Gauge g;
    g.battery(3850);
    g.start();
    g.wait(1);
    auto live = [&](plat::GdiKind kind) { return g.session.context().gdi().live(kind); };
    // Counted after the first reading is painted, so objects the gauge keeps for its whole run are
    // part of the baseline.
    const int brushes = live(plat::GdiKind::Brush), dcs = live(plat::GdiKind::DC);
    const int bitmaps = live(plat::GdiKind::Bitmap);
    for (int i = 0; i < 100; ++i) {
        g.battery(3850 + 10 * (i % 2));  // 50, 51, 50, ...: every tick repaints
        g.wait(1);
    }
    // Without this the equal counts below would also pass if the gauge had hardly painted.
    EXPECT_GE(g.log.count(WM_PAINT), 100);
    EXPECT_EQ(live(plat::GdiKind::Brush), brushes);
    EXPECT_EQ(live(plat::GdiKind::DC), dcs);
    EXPECT_EQ(live(plat::GdiKind::Bitmap), bitmaps);
}

TEST(Paint, ScreenshotOfTheRunningGauge) {
    Gauge g;
    g.battery(4000, 1, 9);
    g.start();
    g.wait(1);
    const Surface screen = g.device().screenshot();
    g.save("gauge-charging-screen", screen, 2);
    // 192, 6 is the client area's origin on the screen; 39, 3 is the bar's rightmost column and
    // top row, filled from 4 percent up.
    EXPECT_EQ(screen.at(192 + 39, 6 + 3), kGreen);  // the bar's right end, in the corner of the screen
}
