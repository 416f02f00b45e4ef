// The driver at a scale: every program pixel a block on the screen, what the
// server reports divided back, and the scale `auto` reads off the display.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "process.h"
#include "x11_fixture.h"

namespace voltrim_test {
namespace {

using plat::Point;
using plat::Surface;

constexpr int kScale = 2;

// Runs on the base fixture's display but with a driver at kScale. Rectangles given to the driver
// are in program pixels, while whatever is asked through `peer_` comes in device pixels.
class ScaleTest : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        // The new driver is built before the assignment lets go of the one the base fixture made,
        // so for a moment both are connected to the display.
        driver_ = plat::make_x11_driver(display_name(), error, kScale);
        ASSERT_TRUE(driver_) << error;
    }

    // Asks the server through the other connection, so the answer is what is really on the screen
    // and not the driver's own idea of it. Position and size are turned into exclusive right and
    // bottom edges.
    Rect geometry(NativeId id) const {
        XWindowAttributes a{};
        EXPECT_TRUE(XGetWindowAttributes(peer_, static_cast<Window>(id), &a));
        return {a.x, a.y, a.x + a.width, a.y + a.height};
    }

    static Surface enlarged(const Surface &s) {
        Surface out(s.width() * kScale, s.height() * kScale);
        // The expected picture is built by integer division: device columns 0 and 1 both take
        // program column 0, columns 2 and 3 take column 1, and rows likewise.
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) out.at(x, y) = s.at(x / kScale, y / kScale);
        return out;
    }
    static Rect enlarged(const Rect &r) {
        return {r.left * kScale, r.top * kScale, r.right * kScale, r.bottom * kScale};
    }
};

TEST_F(ScaleTest, ScreenAndWindowsAreInProgramPixels) {
    EXPECT_EQ(driver_->scale(), kScale);
    EXPECT_EQ(driver_->screen_size(), (plat::Size{320, 240}));
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {30, 40, 76, 64}, false});
    sync_driver();
    EXPECT_EQ(geometry(id), (Rect{60, 80, 152, 128}));
    // A position left of the screen must scale like any other: -10 becomes -20, and the right edge
    // 90 becomes 180, so the width stays 100 program pixels.
    driver_->move_window(id, {-10, 200, 90, 230});
    sync_driver();
    EXPECT_EQ(geometry(id), (Rect{-20, 400, 180, 460}));
}

TEST_F(ScaleTest, ShowingExposesTheWholeWindowInProgramPixels) {
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {100, 80, 146, 104}, false});
    driver_->show_window(id, true);
    auto e = wait_for(Event::Kind::Expose);
    ASSERT_TRUE(e);
    // On the screen the window is 92 x 48 device pixels; the exposed area has to come back as 46 x
    // 24.
    EXPECT_EQ(e->area, (Rect{0, 0, 46, 24}));
}

TEST_F(ScaleTest, EachPresentedPixelIsABlockAndOnlyTheDirtyPartIsSent) {
    NativeId id = shown_window({50, 25, 90, 55});
    const Surface before = pattern(40, 30, 0);
    driver_->present(id, before, before.bounds());
    const Surface after = pattern(40, 30, 0xA5A5A5);
    const Rect dirty{7, 5, 23, 19};
    // The surface passed is whole, but only `dirty` may reach the screen, where it covers (14, 10)
    // to (46, 38).
    driver_->present(id, after, dirty);
    sync_driver();
    const Surface shown = read_back(id, 80, 60);
    expect_equal(shown, enlarged(after), enlarged(dirty));
    // These four strips, above, below, left and right of `dirty`, make up the rest of the 40 x 30
    // window. They must still show the first picture, so sending too much fails as surely as
    // sending too little.
    for (const Rect &outside : {Rect{0, 0, 40, 5}, Rect{0, 19, 40, 30}, Rect{0, 5, 7, 19}, Rect{23, 5, 40, 19}})
        expect_equal(shown, enlarged(before), enlarged(outside));
}

TEST_F(ScaleTest, PixelsAtDeviceResolutionGoAsTheyCome) {
    plat::NativeWindowDesc desc{u"VoltrimTest", u"t", {50, 25, 90, 55}, false};
    // The window's place is still given in program pixels, 40 x 30 of them. Only the surface and
    // the dirty rectangle handed to present are in device pixels, 80 x 60, and no pixel is
    // enlarged.
    desc.device_pixels = true;
    NativeId id = driver_->create_window(desc);
    driver_->show_window(id, true);
    ASSERT_TRUE(wait_for(Event::Kind::Expose));
    const Surface fine = pattern(80, 60, 0x123456);
    driver_->present(id, fine, {10, 10, 80, 60});
    sync_driver();
    expect_equal(read_back(id, 80, 60), fine, {10, 10, 80, 60});
}

struct Tap {
    const char *what;
    Point screen;  // device pixels
    Point window;  // program pixels
};
void PrintTo(const Tap &c, std::ostream *os) { *os << c.what; }

class ScaledTap : public ScaleTest, public ::testing::WithParamInterface<Tap> {};

// The window is at (100, 80) in program pixels, (200, 160) on the screen; a
// small one for the grab sits elsewhere, so taps outside it come relative to it.
TEST_P(ScaledTap, LandsInTheProgramPixelThatHoldsIt) {
    // Asked for here because ScaleTest itself does not need xdotool, and its other tests should
    // run without it.
    if (xdotool({"version"}) != 0) GTEST_SKIP() << "xdotool is not installed";
    shown_window({10, 10, 20, 20});
    NativeId id = shown_window({100, 80, 146, 104}, true);
    // The tapped window holds the grab, so clicks to the left of it are reported too, with
    // negative positions.
    driver_->grab_pointer(id);
    expect_tap(GetParam().screen, id, GetParam().window);
}

// Division goes down, not towards zero. At "odd_pixel" the tap is 1 device pixel in and gives 0;
// at "left_of_it" it is 195 - 200 = -5 away and must give -3, where plain C++ division would give
// -2.
INSTANTIATE_TEST_SUITE_P(Places, ScaledTap,
                         ::testing::Values(Tap{"top_left", {200, 160}, {0, 0}}, Tap{"odd_pixel", {201, 161}, {0, 0}},
                                           Tap{"inside", {221, 183}, {10, 11}},
                                           Tap{"bottom_right", {291, 207}, {45, 23}},
                                           Tap{"left_of_it", {195, 150}, {-3, -5}},
                                           Tap{"far_left", {0, 0}, {-100, -80}}),
                         [](const auto &info) { return std::string(info.param.what); });

// ---- auto ------------------------------------------------------------------

struct AutoCase {
    const char *what;
    const char *dpi;        // the server's idea of its screen's size
    bool randr;             // Xvfb's RandR monitor says 96 dpi whatever the screen's
    const char *resources;  // loaded with xrdb, or none
    int scale;
    const char *says;  // on stderr, or nothing
};
void PrintTo(const AutoCase &c, std::ostream *os) { *os << c.what; }

class AutoScale : public ::testing::TestWithParam<AutoCase> {};

// Each case starts its own server, because the dpi and the extensions are fixed by the server's
// command line.
TEST_P(AutoScale, FollowsXftDpiElseTheMonitorsSize) {
    if (!Xvfb::installed() || !on_path("xrdb")) GTEST_SKIP() << "Xvfb or xrdb is not installed";
    const AutoCase &c = GetParam();
    std::string error;
    std::vector<std::string> options{"-dpi", c.dpi};
    // With RANDR switched off there is no monitor to ask, and the size that -dpi gives the screen
    // is what remains.
    if (!c.randr) options.insert(options.end(), {"-extension", "RANDR"});
    auto server = Xvfb::start("640x480x24", error, options);
    ASSERT_TRUE(server) << error;
    // The resources must be on the server before the driver is made, as the scale is checked
    // straight after that.
    if (c.resources) {
        // The process id keeps test processes running at the same time from writing the same file.
        const auto file = std::filesystem::temp_directory_path() / ("voltrim-xrdb-" + std::to_string(getpid()));
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before xrdb opens the file.
        std::ofstream(file) << c.resources << "\n";
        const int code = run_on_display(server->display(), {"xrdb", "-nocpp", "-merge", file.string()});
        // Removed before the exit code is checked, so a failed xrdb leaves no file behind.
        std::filesystem::remove(file);
        ASSERT_EQ(code, 0);
    }
    testing::internal::CaptureStderr();
    auto driver = plat::make_x11_driver(server->display(), error, plat::kAutoScale);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(driver) << error;
    EXPECT_EQ(driver->scale(), c.scale);
    // Integer division again: at scale 3 the 640 x 480 screen is 213 x 160, and the odd device
    // column is dropped.
    EXPECT_EQ(driver->screen_size(), (plat::Size{640 / c.scale, 480 / c.scale}));
    if (c.says) {
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    } else {
        // A case that expects no message demands complete silence, so a new warning in an ordinary
        // setup fails here.
        EXPECT_EQ(said, "");
    }
}

// The scale is dpi over 96 rounded down: 191.5 gives 1, 192 gives 2, 200 gives 2 and 288 gives 3.
// Xft.dpi wins even when it is the smaller, as 96 does over a 200 dpi screen. A value that is no
// number is reported, and the screen's 200 dpi decides.
INSTANTIATE_TEST_SUITE_P(
    Displays, AutoScale,
    ::testing::Values(AutoCase{"nothing_at_96_dpi", "96", true, nullptr, 1, nullptr},
                      AutoCase{"xft_192", "96", true, "Xft.dpi: 192", 2, nullptr},
                      AutoCase{"xft_just_below_192", "96", true, "Xft.dpi: 191.5", 1, nullptr},
                      AutoCase{"xft_288", "96", true, "Xft.dpi: 288", 3, nullptr},
                      AutoCase{"xft_over_the_screens_size", "200", false, "Xft.dpi: 96", 1, nullptr},
                      AutoCase{"the_monitors_size_over_the_screens", "200", true, nullptr, 1, nullptr},
                      AutoCase{"screen_of_200_dpi_without_randr", "200", false, nullptr, 2, nullptr},
                      AutoCase{"other_resources_only", "96", true, "Xcursor.size: 48", 1, nullptr},
                      AutoCase{"xft_not_a_number", "200", false, "Xft.dpi: lots", 2, "Xft.dpi 'lots'"}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace voltrim_test
