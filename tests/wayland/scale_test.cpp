// The gauge on an output of scale 2: each program pixel a 2 x 2 block, in the
// same place of the program's screen.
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
    EXPECT_TRUE(shows({kWidth - 50, 4, kWidth - 4, 28}, want, "the gauge doubled"));
}
