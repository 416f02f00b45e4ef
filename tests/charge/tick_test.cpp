// The once-a-second tick as a person sees it: what the gauge shows after
// each reading, and when it repaints.

#include <gtest/gtest.h>

#include "gauge_fixture.h"

using gauge_test::Gauge;
using gauge_test::volts_for;

namespace {
// One reading per tick, as percentages, and what the gauge shows after each.
struct Step {
    int reading;
    int shown;
};

void PrintTo(const Step &s, std::ostream *os) { *os << s.reading << "->" << s.shown; }

void run_steps(Gauge &g, std::initializer_list<Step> steps) {
    int tick = 0;
    for (const Step &s : steps) {
        g.battery(volts_for(s.reading));
        g.wait(1);
        ++tick;
        ASSERT_EQ(g.shown(), s.shown) << "tick " << tick << ", reading " << s.reading << "%";
    }
}
}  // namespace

TEST(Tick, FollowsStepsOfOneOrTwoAndHoldsOnJumps) {
    Gauge g;
    g.start();
    EXPECT_EQ(g.shown(), 0);  // before the first tick
    run_steps(g, {{80, 80}, {80, 80}, {79, 79}, {75, 79}, {75, 79}, {74, 74}, {77, 74}, {79, 79}});
}

// The program's state is process-wide: every run of the gauge gets a test
// (and so a process) of its own.
class DropOfTen : public testing::TestWithParam<Step> {};

TEST_P(DropOfTen, HoldsUntilAReadingNearTheOneBefore) {
    Gauge g;
    g.start();
    run_steps(g, {{50, 50}, {40, 50}, {40, 50}, GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Tick, DropOfTen,
                         testing::Values(Step{38, 38}, Step{39, 39}, Step{41, 41}, Step{42, 42}, Step{37, 50},
                                         Step{43, 50}));

TEST(Tick, StepOfTwoShownStepOfThreeNot) {
    Gauge g;
    g.start();
    run_steps(g, {{60, 60}, {62, 62}, {65, 62}, {63, 63}, {60, 63}, {58, 58}});
}

class FirstReading : public testing::TestWithParam<int> {};

TEST_P(FirstReading, IsAlwaysShown) {
    Gauge g;
    g.start();
    run_steps(g, {{GetParam(), GetParam()}});
}

INSTANTIATE_TEST_SUITE_P(Tick, FirstReading, testing::Values(0, 5, 37, 99, 100));

TEST(Tick, SteadyBatteryNeverRepaintsAfterTheFirstTick) {
    Gauge g;
    g.battery(3850);
    g.start();
    g.wait(1);
    const int paints = g.log.count(WM_PAINT);
    g.wait(60);
    EXPECT_EQ(g.log.count(WM_TIMER), 61);
    EXPECT_EQ(g.log.count(WM_PAINT), paints);
}

TEST(Tick, PluggingInWithABigJumpHoldsTheDisplayAndThePlugWaits) {
    Gauge g;
    g.battery(3850);  // 50 %
    g.start();
    g.wait(1);
    ASSERT_EQ(g.shown(), 50);
    g.battery(3850, 1);  // the charger takes 50 mV off: 45 %, a jump of 5
    g.wait(1);
    EXPECT_EQ(g.shown(), 50);
    EXPECT_FALSE(g.plug());  // nothing asked for a paint yet
    g.battery(3860, 1);      // 46 %: one point from the reading before
    g.wait(1);
    EXPECT_EQ(g.shown(), 46);
    EXPECT_TRUE(g.plug());
}

class BarLength : public testing::TestWithParam<Step> {};

// Here `shown` is the bar's length in pixels.
TEST_P(BarLength, IsAQuarterOfThePercentage) {
    Gauge g;
    g.battery(volts_for(GetParam().reading));
    g.start();
    g.wait(1);
    EXPECT_EQ(g.bar(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Tick, BarLength,
                         testing::Values(Step{0, 0}, Step{1, 0}, Step{2, 0}, Step{3, 0}, Step{4, 1}, Step{99, 24},
                                         Step{100, 25}));

TEST(Tick, KeepsTheGaugeInPlaceOnTopAndFollowsTheScreenWidth) {
    Gauge g;
    g.start();
    g.wait(1);
    // Another program's window comes up over the gauge.
    const uint64_t cover = g.device().add_shell_window(u"Cover", u"", plat::Rect{150, 0, 240, 40});
    g.device().restack_window(cover, plat::ZPlace::TopMost);
    EXPECT_FALSE(g.on_top(g.window()));
    g.device().set_screen_size({320, 240});
    g.wait(1);
    EXPECT_TRUE(g.on_top(g.window()));
    EXPECT_EQ(g.window()->rect, (plat::Rect{270, 4, 316, 28}));
}

TEST(Tick, FailedReadingsLeaveTheLastGoodOne) {
    Gauge g;
    g.session.battery().fail(0);
    g.start();
    g.wait(3);
    EXPECT_EQ(g.shown(), 0);  // never a good reading: 0 mV, 0 %
    EXPECT_FALSE(g.plug());
    g.battery(3851, 1);  // 45 % on mains
    g.wait(1);
    EXPECT_EQ(g.shown(), 0);  // a jump of 45 after the failed ticks' 0 % is held
    g.session.battery().fail(g.session.now());
    g.wait(1);
    g.battery(3861, 1);
    g.wait(1);
    EXPECT_EQ(g.shown(), 46);  // the failed tick kept 45 as the reading before
    EXPECT_TRUE(g.plug());
}

// 2147483648 mV is a negative Vol on the device; on mains its subtraction
// wraps to the top of the range, and the gauge shows a full battery.
TEST(Tick, HugeReadingOnMainsWrapsAsOnTheDevice) {
    Gauge g;
    g.start();
    g.battery(2147483648u, 1);
    g.wait(1);
    EXPECT_EQ(g.shown(), 100);
}
