// The gauge on an output of scale 2: each program pixel a 2 x 2 block, in the
// same place of the program's screen, also when the scale changes while it
// runs; and on the output asked for by name.
#include <algorithm>
#include <filesystem>

#include "wayland_fixture.h"

using namespace wayland_test;

namespace {

class ScaledOutput : public WaylandDesktop {
protected:
    ScaledOutput() { set_output_scale("2"); }
};

}  // namespace

TEST_F(ScaledOutput, GaugeIsTheScaleOneRenderingDoubled) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315)});
    const plat::Surface want = gauge_showing(3987, 1, 9, 315, 2);
    ASSERT_EQ(want.size(), (plat::Size{92, 48}));
    // grim takes the output at its own scale: the area's device pixels.
    EXPECT_TRUE(shows(kGaugeRect, want, "the gauge doubled"));
}

TEST_F(WaylandDesktop, ScaleChangedLiveDrawsTheNextFrameAtTheNewScale) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315), "WAYLAND_DEBUG=1"});
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3987, 1, 9, 315), "the gauge at scale 1"));
    ASSERT_EQ(sway_->message({"output", "HEADLESS-1", "scale", "2"}).code, 0);
    // The layout is half as wide now; the gauge keeps its corner.
    const int width = kWidth / 2;
    EXPECT_TRUE(shows({width - 50, 4, width - 4, 28}, gauge_showing(3987, 1, 9, 315, 2), "the gauge doubled"));
    // Drawn so, not enlarged by sway: its own buffer of twice the size.
    EXPECT_TRUE(wait_until(
        [&] {
            const std::string log = stderr_of(*g);
            return log.find(", 92, 48, 368, ") != std::string::npos &&
                   log.find("set_buffer_scale(2)") != std::string::npos;
        },
        "a buffer of 92 x 48 at scale 2"));
}

namespace {

class TwoOutputs : public WaylandDesktop {
protected:
    TwoOutputs() { set_outputs(2); }
};

}  // namespace

TEST_F(TwoOutputs, GaugeGoesOnTheOutputNamed) {
    auto g = gauge({"VOLTRIM_OUTPUT=HEADLESS-2"});
    // The second output stands right of the first.
    EXPECT_TRUE(shows({2 * kWidth - 50, 4, 2 * kWidth - 4, 28}, gauge_showing(3850, 0, 1, 250), "the gauge"));
}

TEST_F(TwoOutputs, AnOutputNotThereEndsWithOneNamingTheSettingBeforeTheBatteryIsRead) {
    // A folder without a battery: had it been read, the gauge would say so.
    std::filesystem::create_directory(dir_ + "/empty");
    auto g = launch(VOLTRIM_GAUGE, {"VOLTRIM_OUTPUT=HEADLESS-7", "VOLTRIM_POWER_ROOT=" + dir_ + "/empty"});
    EXPECT_EQ(g->wait(10s), 1);
    const std::string err = stderr_of(*g);
    EXPECT_NE(err.find("VOLTRIM_OUTPUT=HEADLESS-7"), std::string::npos) << err;
    EXPECT_NE(err.find("HEADLESS-1, HEADLESS-2"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "more was said than why:\n" << err;
}
