// The gauge under sway: where it sits, what it shows, what stays under it,
// and how it ends.
#include <signal.h>

#include <fstream>
#include <sstream>

#include "maps.h"
#include "wayland_fixture.h"
#include "xvfb.h"

using namespace wayland_test;

namespace {

// The gauge's place on a 640 x 480 output with nothing reserved: the
// program's top-right corner, 4 px in.

plat::Rect below(const plat::Rect &r, int by) { return {r.left, r.top + by, r.right, r.bottom + by}; }

}  // namespace

// The trace and the expected picture are built from the same four values, so the pixels match only
// if the gauge read the trace and drew that reading in its corner.
TEST_F(WaylandDesktop, PixelsAfterTheFirstTickEqualTheVirtualDeviceInTheTopRightCorner) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315)});
    EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3987, 1, 9, 315), "the virtual device's gauge"));
    save("wayland-gauge", shot({kWidth - 120, 0, kWidth, 60}));
    EXPECT_TRUE(g->running());
}

TEST_F(WaylandDesktop, AutoTakesWaylandWhenTheCompositorHasLayerShell) {
    // The environment is built by hand from the compositor's own, since this test is about the
    // gauge choosing its driver unaided.
    std::vector<std::string> env = sway_->env();
    env.push_back("VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250));
    std::string error;
    // No VOLTRIM_DRIVER and no DISPLAY: only the session's WAYLAND_DISPLAY.
    auto g = Process::start({VOLTRIM_GAUGE}, env, "", dir_ + "/auto.err", error);
    ASSERT_TRUE(g) << error;
    EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
}

// The Wayland driver is loaded from its module, and nothing of X's with it.
TEST_F(WaylandDesktop, GaugeMapsItsDriversModuleAndNoXLibrary) {
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    using Names = std::vector<std::string>;
    // The vectors compare in order as well as content: libwayland-client comes first in the
    // expected result though it is asked for third. Any X name found would lengthen the result and
    // fail the test.
    EXPECT_EQ(voltrim_test::mapped_of(g->pid(),
                                      {"voltrim-x11.so", "voltrim-wayland.so", "libwayland-client", "libX", "libxcb"}),
              (Names{"libwayland-client", "voltrim-wayland.so"}));
}

struct PanelCase {
    const char *name;
    bool panel_first;
};
void PrintTo(const PanelCase &c, std::ostream *os) { *os << c.name; }

// WaylandDesktop is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class Panel : public WaylandDesktop, public testing::WithParamInterface<PanelCase> {};

TEST_P(Panel, KeepsTheGaugeFourPixelsBelowIt) {
    constexpr int kPanel = 30;
    std::string error;
    std::unique_ptr<LineHelper> panel;
    // The ASSERTs return from this lambda alone, so after a failed start the test body still runs
    // on. The panel is held outside the lambda, which keeps its helper for the rest of the test.
    auto start_panel = [&] {
        panel = LineHelper::start({VOLTRIM_WL_PANEL, std::to_string(kPanel)}, sway_->env(), error);
        ASSERT_TRUE(panel) << error;
        ASSERT_EQ(panel->say(""), "ok");
    };
    if (GetParam().panel_first) start_panel();
    auto g = gauge();
    const plat::Surface want = gauge_showing(3850, 0, 1, 250);
    if (!GetParam().panel_first) {
        // Seeing the gauge at its usual place first proves that the panel's arrival moved it, not
        // that it merely started lower.
        ASSERT_TRUE(shows(kGaugeRect, want, "the gauge before the panel"));
        start_panel();
    }
    // With a 30 px panel, a gauge whose top was at 4 is expected with its top at 34; left and
    // right stay the same.
    EXPECT_TRUE(shows(below(kGaugeRect, kPanel), want, "the gauge below the panel"));
}

INSTANTIATE_TEST_SUITE_P(WaylandDesktop, Panel,
                         testing::Values(PanelCase{"panel_first", true}, PanelCase{"panel_later", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The parameter goes straight to start_terminal: true is the fullscreen case, false the normal
// one.
class Covered : public WaylandDesktop, public testing::WithParamInterface<bool> {};

TEST_P(Covered, StaysAboveAWindowMappedOverIt) {
    auto g = gauge();
    const plat::Surface want = gauge_showing(3850, 0, 1, 250);
    ASSERT_TRUE(shows(kGaugeRect, want, "the gauge"));
    ASSERT_TRUE(start_terminal(GetParam()));
    // The picture has to hold for the whole 1.5 seconds, because a single matching shot could be
    // taken before the terminal is mapped.
    EXPECT_TRUE(stays([&] { return shot(kGaugeRect).pixels() == want.pixels(); }, 1.5))
        << "the window covered the gauge";
}

INSTANTIATE_TEST_SUITE_P(WaylandDesktop, Covered, testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "fullscreen" : "normal"); });

TEST_F(WaylandDesktop, SecondCopyEndsAtOnceWithZero) {
    auto first = gauge();
    // Waiting until the first gauge is on screen settles which copy is second; started back to
    // back, either might win.
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the first gauge"));
    auto second = gauge();
    EXPECT_EQ(second->wait(10s), 0);
    EXPECT_TRUE(first->running());
}

TEST_F(WaylandDesktop, LostCompositorEndsTheGaugeWithOneNamingWaylandDisplay) {
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    sway_->kill_now();
    EXPECT_EQ(g->wait(10s), 1);
    EXPECT_NE(stderr_of(*g).find("WAYLAND_DISPLAY="), std::string::npos) << stderr_of(*g);
}

TEST_F(WaylandDesktop, NoCompositorEndsWithOneNamingWaylandDisplay) {
    auto g = gauge({"WAYLAND_DISPLAY=" + sway_->runtime_dir() + "/nobody-here"});
    EXPECT_EQ(g->wait(10s), 1);
    // The full path is looked for, so the message must give the value that was tried and not just
    // the variable's name.
    EXPECT_NE(stderr_of(*g).find("WAYLAND_DISPLAY=" + sway_->runtime_dir() + "/nobody-here"), std::string::npos)
        << stderr_of(*g);
}

TEST_F(WaylandDesktop, AutoWithoutACompositorThereTakesX11AndSaysWhy) {
    ASSERT_TRUE(voltrim_test::Xvfb::installed()) << "Xvfb is not installed (scripts/deps test installs it)";
    std::string error;
    auto x = voltrim_test::Xvfb::start("640x480x24", error);
    ASSERT_TRUE(x) << error;
    std::vector<std::string> env = sway_->env();
    env.push_back("WAYLAND_DISPLAY=" + sway_->runtime_dir() + "/nobody-here");
    env.push_back("DISPLAY=" + x->display());
    env.push_back("VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250));
    const std::string err = dir_ + "/fallback.err";
    auto g = Process::start({VOLTRIM_GAUGE}, env, "", err, error);
    ASSERT_TRUE(g) << error;
    // Reads the file afresh on each call, as the gauge is still running and may write more between
    // polls.
    auto said = [&] {
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_TRUE(wait_until([&] { return said().find("using X11 on DISPLAY=" + x->display()) != std::string::npos; },
                           "the message that it runs on X11"))
        << said();
    // Looked for once, without waiting: the reason for leaving Wayland has to be written no later
    // than the X11 message awaited above.
    EXPECT_NE(said().find("WAYLAND_DISPLAY=" + sway_->runtime_dir() + "/nobody-here"), std::string::npos);
    EXPECT_TRUE(g->running());
    // Lets go of the gauge while its X server is still held by x.
    g.reset();
}
