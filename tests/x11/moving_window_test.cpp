// Windows moving and restacking around the gauge: the band costs nothing
// for another program's drag (no allocation, no round trip, no more CPU than
// idle) and is still on top at the end.
#include <time.h>

#include <algorithm>
#include <vector>

#include "x11_fixture.h"

#include "alloc_counter.h"
#include "process.h"
#include "x11_driver_impl.h"

namespace voltrim_test {
namespace {

struct Cost {
    long allocations = 0;
    unsigned long requests = 0;
    int wakeups = 0;  // waits that returned with an event before the next tick
    long cpu_ns = 0;  // the median tick's: a loaded machine slows some ticks, not the drag
};

long thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

class MovingWindow : public X11Test {
protected:
    plat::x11::X11Driver &x11() { return static_cast<plat::x11::X11Driver &>(*driver_); }

    // The gauge's life for `seconds`: once a second it asks to be top-most
    // again, and between ticks it waits for whatever comes.
    Cost ticks(NativeId gauge, int seconds) {
        Cost cost;
        std::vector<long> tick_ns;
        tick_ns.reserve(static_cast<size_t>(seconds));  // before the count: the figures are not the gauge's
        const long allocations = plat::test::allocations();
        const unsigned long requests = x11().requests_sent();
        Millis next = driver_->now();
        Event e;
        for (int tick = 0; tick < seconds; ++tick) {
            const long cpu = thread_cpu_ns();
            next += 1000;
            driver_->restack_window(gauge, plat::ZPlace::TopMost);
            while (driver_->wait_event(next, e)) ++cost.wakeups;
            tick_ns.push_back(thread_cpu_ns() - cpu);
        }
        std::nth_element(tick_ns.begin(), tick_ns.begin() + tick_ns.size() / 2, tick_ns.end());
        cost.cpu_ns = tick_ns[tick_ns.size() / 2];
        cost.requests = x11().requests_sent() - requests;
        cost.allocations = plat::test::allocations() - allocations;
        return cost;
    }
};

TEST_F(MovingWindow, DraggedAt60HzAroundTheGaugeCostsTheGaugeNothing) {
    const NativeId gauge = shown_window({590, 4, 636, 28}, true);
    const Window other = peer_window({500, 0, 640, 60}, "Other", "other");
    settle();
    ASSERT_TRUE(above(static_cast<Window>(gauge), other)) << "the band answers the map over it";
    ticks(gauge, 1);  // anything the first tick does once

    const Cost idle = ticks(gauge, 10);
    std::string error;
    auto mover = Process::start({VOLTRIM_WINDOW_MOVER, display_name(), "10", std::to_string(other)}, {}, "", "", error);
    ASSERT_TRUE(mover) << error;
    const Cost moving = ticks(gauge, 10);
    ASSERT_EQ(mover->wait(std::chrono::seconds(30)), 0) << "the window was not dragged";

    EXPECT_EQ(moving.allocations, 0);
    EXPECT_LE(moving.requests, 10u) << "at most one raise a tick and no round trip";
    EXPECT_EQ(idle.requests, 0u) << "a gauge on top and seen whole is raised for nothing";
    EXPECT_LE(moving.wakeups, idle.wakeups) << "the drag woke the gauge";
    // The mover's own work on the same machine makes a tick dearer by itself
    // (2.1 times once, under ASan with a build beside it); a driver that
    // followed the moves paid 28 times.
    EXPECT_LE(moving.cpu_ns, 3 * idle.cpu_ns) << "idle " << idle.cpu_ns << " ns, moving " << moving.cpu_ns << " ns";
    settle();
    EXPECT_TRUE(above(static_cast<Window>(gauge), other));
}

// Under a compositing manager the server calls every window unobscured, so
// the band cannot wait to hear it was covered; it follows the root's restacks
// instead, and a tick over a stack that did not change sends nothing. The
// manager is a client holding its selection: that is all the driver sees.
TEST_F(MovingWindow, UnderACompositingManagerAStackThatStaysIsRaisedForNothing) {
    const Window manager = peer_window({0, 0, 1, 1}, "Compositor", "compositor", false);
    XSetSelectionOwner(peer_, XInternAtom(peer_, "_NET_WM_CM_S0", False), manager, CurrentTime);
    XSync(peer_, False);
    const NativeId gauge = shown_window({590, 4, 636, 28}, true);
    settle();
    ticks(gauge, 2);  // the first raise under the manager
    EXPECT_EQ(ticks(gauge, 5).requests, 0u) << "raised at every tick";

    // Another program's popup mapped over it: back on top at the next tick.
    const Window popup = peer_window({560, 0, 640, 60}, "Popup", "popup", false, true);
    XMapRaised(peer_, popup);
    XSync(peer_, False);
    settle();
    ticks(gauge, 1);
    sync_driver();
    EXPECT_TRUE(above(static_cast<Window>(gauge), popup));
    EXPECT_EQ(ticks(gauge, 5).requests, 0u) << "raised again once on top";
}

// The gauge's tick raises it over the program's own open menu, and the
// menu's loop raises the menu back: each covers the other, and neither
// needs to ask the server who did.
TEST_F(MovingWindow, OurOwnMenuAndGaugeTakingTurnsAskNothing) {
    const NativeId gauge = shown_window({590, 4, 636, 28}, true);
    const NativeId menu = shown_window({560, 10, 630, 80}, true);
    Event e;
    while (driver_->wait_event(driver_->now() + 300, e)) {
    }
    const unsigned long before = x11().requests_sent();
    for (int round = 0; round < 5; ++round) {
        for (NativeId raised : {gauge, menu}) {
            driver_->restack_window(raised, plat::ZPlace::TopMost);
            while (driver_->wait_event(driver_->now() + 100, e)) {
            }
        }
    }
    while (driver_->wait_event(driver_->now() + 300, e)) {
    }
    EXPECT_EQ(x11().requests_sent() - before, 10u) << "the raises and nothing else";
    EXPECT_TRUE(above(static_cast<Window>(menu), static_cast<Window>(gauge)));
}

}  // namespace
}  // namespace voltrim_test
