// A tick costs its system calls and nothing more: the gauge reading a real
// power-supply tree once a second allocates no memory.

#include <memory>

#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "gauge_fixture.h"
#include "power/sysfs.h"

TEST(TickCost, SteadyTicksOnSysfsAllocateNothing) {
    gauge_test::Gauge g;
    // A phone-style battery at 3850 mV with nothing that tells mains from battery.
    // Virtual seconds pass at once, so each read waits for the reader.
    g.session.set_prepare([](plat::Context &c) {
        c.set_power(
            std::make_unique<plat::SysfsSource>(plat::SysfsOptions{VOLTRIM_POWER_FIXTURES "/phone", 0, 60'000}));
    });
    g.log.messages.reserve(4096);  // the test's own log must not count
    g.start();
    g.wait(10);
    const long before = plat::test::allocations();
    const int ticks = g.log.count(WM_TIMER);
    g.wait(1000);
    EXPECT_EQ(plat::test::allocations() - before, 0);
    EXPECT_EQ(g.log.count(WM_TIMER) - ticks, 1000);
    EXPECT_EQ(g.shown(), 45);  // unknown mains status counts as mains: 3800 mV
    EXPECT_TRUE(g.plug());
}
