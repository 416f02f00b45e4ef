// A steady gauge on the Wayland driver: once a second it asks to be top-most
// again, and between ticks it sleeps in one wait. Neither allocates nor
// sends the compositor anything, and nothing wakes it in between.
#include <sys/resource.h>

#include "alloc_counter.h"
#include "wayland_fixture.h"

using namespace wayland_test;

namespace {

long voluntary_switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

}  // namespace

TEST_F(WaylandDesktop, SteadyTicksAllocateNothingAndSleepOnceEach) {
    plat::NativeId gauge = 0;
    auto driver = driver_with_gauge(gauge);
    ASSERT_TRUE(driver);
    const plat::Surface frame(46, 24, false, 0x00FF00);
    driver->present(gauge, frame, frame.bounds());
    plat::Event e;
    int events = 0;
    auto ticks = [&](int n) {
        plat::Millis next = driver->now();
        for (int tick = 0; tick < n; ++tick) {
            next += 1000;
            driver->restack_window(gauge, plat::ZPlace::TopMost);
            while (driver->wait_event(next, e)) ++events;
        }
    };
    ticks(2);  // the window's mapping and its buffers, once
    events = 0;
    const long allocations = plat::test::allocations();
    const long switches = voluntary_switches();
    ticks(4);
    EXPECT_EQ(plat::test::allocations() - allocations, 0);
    EXPECT_EQ(events, 0) << "a steady gauge hears of nothing";
    // A sleep a tick; a loop that polled would be thousands.
    EXPECT_LE(voluntary_switches() - switches, 4);
    EXPECT_TRUE(shows({590, 4, 636, 28}, frame, "the gauge's frame"));
}
