// Voltrim on a desktop: the gauge, the stand-in indicator, and a person
// clicking and sending signals.

#include <signal.h>

#include <fstream>

#include "desktop_fixture.h"
#include "maps.h"

using namespace desktop_test;

namespace {

// Voluntary context switches so far: how often the process went to sleep.
long wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

}  // namespace

TEST_F(Desktop, GaugeHasItsClassAnEmptyTitleItsPlaceAndStaysOnTop) {
    auto shell = indicator();
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_EQ(name(*w), "");
    EXPECT_EQ(geometry(*w), (Geometry{kWidth - 50, 4, 46, 24}));
    EXPECT_TRUE(on_top(*w));
    // The shell's indicator in the same place is hidden while the gauge runs.
    auto ind = find("EdStatusPower", 1, false);
    ASSERT_TRUE(ind);
    EXPECT_TRUE(eventually([&] { return !mapped(*ind); }));
}

// The X11 driver is loaded from its module, and nothing of Wayland's with it.
TEST_F(Desktop, GaugeMapsItsDriversModuleAndNoWaylandLibrary) {
    auto g = gauge();
    ASSERT_TRUE(find("Voltrim"));
    using Names = std::vector<std::string>;
    EXPECT_EQ(voltrim_test::mapped_of(
                  g->pid(), {"voltrim-x11.so", "voltrim-wayland.so", "libX11", "libwayland", "libxkbcommon", "libffi"}),
              (Names{"libX11", "voltrim-x11.so"}));
}

TEST_F(Desktop, SecondCopyEndsAtOnceWithZeroAndLeavesTheFirstAlone) {
    auto first = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    auto second = gauge();
    EXPECT_EQ(second->wait(10s), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(mapped(*w));
    EXPECT_EQ(geometry(*w), (Geometry{kWidth - 50, 4, 46, 24}));
}

class Signals : public Desktop, public testing::WithParamInterface<int> {};

TEST_P(Signals, EndTheGaugeWithZeroAndBringTheIndicatorBack) {
    auto shell = indicator();
    auto ind = find("EdStatusPower");
    ASSERT_TRUE(ind);
    auto g = gauge();
    ASSERT_TRUE(find("Voltrim"));
    ASSERT_TRUE(eventually([&] { return !mapped(*ind); }));
    g->signal(GetParam());
    EXPECT_EQ(g->wait(10s), 0);
    EXPECT_TRUE(eventually([&] { return mapped(*ind) && on_top(*ind); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, Signals, testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST_F(Desktop, PixelsAfterTheFirstTickEqualTheVirtualDevice) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315)});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_TRUE(shows(*w, gauge_showing(3987, 1, 9, 315), "the virtual device's gauge"));
    const plat::Surface desktop = pixels(*w);
    save("desktop-gauge", desktop);
    EXPECT_EQ(desktop.at(2 + 39, 2 + 3), 0x00FF00u);  // green: high and charging
}

// A trace counts from the gauge's start, not from the machine's: a row a
// minute in is not in force yet.
TEST_F(Desktop, TraceCountsFromTheGaugesStart) {
    const std::string later = dir_ + "/later.csv";
    std::ofstream(later) << "0,3850,0,1,250\n60,3987,1,9,315\n";
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + later});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_TRUE(shows(*w, gauge_showing(3850, 0, 1, 250), "the trace's first row"));
}

TEST_F(Desktop, IdleGaugeWakesAboutOnceASecond) {
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    // The start is over once the first reading is up; from then on it idles.
    ASSERT_TRUE(shows(*w, gauge_showing(3850, 0, 1, 250), "the first reading"));
    const long before = wakeups(g->pid());
    pause(10);
    const long woke = wakeups(g->pid()) - before;
    // Ten ticks and a few X events; a busy loop would be thousands.
    EXPECT_GE(woke, 9);
    EXPECT_LE(woke, 40);
}

TEST(DesktopWithout, ADisplayTheGaugeEndsWithOne) {
    std::string error;
    auto g = Process::start({VOLTRIM_GAUGE}, {"DISPLAY=:59999", "VOLTRIM_DRIVER=x11"}, "", "", error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->wait(30s), 1);
}
