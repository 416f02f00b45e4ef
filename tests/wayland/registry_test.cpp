// Other programs' windows under sway, through the session's registry: one
// gauge at a time, and the stand-in indicator hidden while the gauge runs and
// given back however the gauge ends.
#include <signal.h>

#include <algorithm>

#include "wayland_fixture.h"

using namespace wayland_test;

namespace {

const plat::Point kTap{kWidth - 20, 16};

struct Ending {
    const char *name;
    int signal;  // 0: Exit from the menu
    int code;
};

std::ostream &operator<<(std::ostream &out, const Ending &e) { return out << e.name; }

class GaugeEnds : public WaylandDesktop, public testing::WithParamInterface<Ending> {};

}  // namespace

TEST_P(GaugeEnds, TheIndicatorIsHiddenWhileTheGaugeRunsAndBackAfter) {
    const std::string readings = trace(3850, 0, 1, 250);
    const plat::Surface own = indicator_showing(readings);
    auto shell = indicator(readings);
    ASSERT_TRUE(shows(kGaugeRect, own, "the indicator"));
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + readings});
    // Sway keeps the older of two overlay surfaces on top: the gauge shows
    // in the indicator's place only once the indicator is gone.
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge in the indicator's place"));
    if (GetParam().signal) {
        g->signal(GetParam().signal);
    } else {
        click(kTap);
        const Seen menu = menu_at(kTap);
        ASSERT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
        click(item_at(kTap, u"Exit"));
    }
    EXPECT_EQ(g->wait(10s), GetParam().code);
    EXPECT_TRUE(shows(kGaugeRect, own, "the indicator given back"));
    EXPECT_TRUE(shell->running());
}

INSTANTIATE_TEST_SUITE_P(WaylandDesktop, GaugeEnds,
                         testing::Values(Ending{"exit", 0, 0}, Ending{"sigterm", SIGTERM, 0},
                                         Ending{"sigint", SIGINT, 0}, Ending{"sighup", SIGHUP, 0},
                                         Ending{"crash", SIGKILL, 128 + SIGKILL}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WaylandDesktop, FiveCopiesStartedTogetherLeaveOne) {
    std::vector<std::unique_ptr<Process>> copies;
    copies.reserve(5);
    for (int i = 0; i < 5; ++i) copies.push_back(gauge());
    // Four end at once; the one left runs on.
    EXPECT_TRUE(wait_until(
        [&] { return std::count_if(copies.begin(), copies.end(), [](auto &p) { return p->running(); }) <= 1; },
        "four of the copies ending"));
    EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    EXPECT_EQ(std::count_if(copies.begin(), copies.end(), [](auto &p) { return p->running(); }), 1);
}

TEST_F(WaylandDesktop, ACrashedGaugeLeavesNothingThatStopsTheNext) {
    auto first = gauge();
    const plat::Surface want = gauge_showing(3850, 0, 1, 250);
    ASSERT_TRUE(shows(kGaugeRect, want, "the first gauge"));
    first->signal(SIGKILL);
    ASSERT_EQ(first->wait(10s), 128 + SIGKILL);
    auto next = gauge();
    EXPECT_TRUE(shows(kGaugeRect, want, "the next gauge"));
    EXPECT_TRUE(stays([&] { return next->running(); }, 1)) << "the crashed gauge's entry stopped the next";
}
