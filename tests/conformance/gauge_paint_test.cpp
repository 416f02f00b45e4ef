// The gauge paints as on the device whatever the driver: once when it is
// shown, and once when its menu closes over it, however the display server
// reports what it exposed.
#include <gtest/gtest.h>

#include <fstream>

#include "process.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace {

using voltrim_test::milliseconds;

voltrim_test::Outcome run_gauge(std::vector<std::string> env) {
    const plat::test::TempDir dir;
    // A battery that stays put: no tick has a reason to paint.
    const std::string trace = (dir.path() / "steady.csv").string();
    std::ofstream(trace) << "0,3900,0,1,250\n";
    env.push_back("VOLTRIM_POWER_TRACE=" + trace);
    env.push_back("VOLTRIM_INDICATOR=0");
    return voltrim_test::run({VOLTRIM_GAUGE_PAINTS}, env, dir.path().string(), milliseconds(60000));
}

TEST(GaugePaints, OnceShownAndOnceAfterTheMenuOnTheVirtualDevice) {
    const auto o = run_gauge({"VOLTRIM_DRIVER=headless", "VOLTRIM_RUN_FOR=60"});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "shown 1\nmenu 1\n");
}

TEST(GaugePaints, OnceShownAndOnceAfterTheMenuOnX11) {
    if (!voltrim_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    auto xvfb = voltrim_test::Xvfb::start("320x240x24", error);
    ASSERT_TRUE(xvfb) << error;
    const auto o = run_gauge({"VOLTRIM_DRIVER=x11", "DISPLAY=" + xvfb->display()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "shown 1\nmenu 1\n");
}

}  // namespace
