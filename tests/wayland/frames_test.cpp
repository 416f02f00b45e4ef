// What the gauge and the driver send sway, read from their WAYLAND_DEBUG
// log: each commit asks for one frame callback and none is made while one is
// in flight, nothing is committed unless its pixels changed, and what is
// damaged is the rectangle that changed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "protocol_log.h"
#include "scoped_env.h"
#include "wayland_fixture.h"

using namespace wayland_test;

namespace {

// What the driver sends while `f` runs, as WAYLAND_DEBUG writes it on
// stderr: the driver's connection is made inside `f`.
template <typename F>
std::string debug_log_of(const std::string &path, F &&f) {
    voltrim_test::ScopedEnv debug("WAYLAND_DEBUG", "1");
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(file, 2);
    close(file);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return voltrim_test::file_text(path);
}

}  // namespace

TEST_F(WaylandDesktop, IdleGaugeCommitsNothingOnTicksThatChangeNothing) {
    auto g = gauge({"WAYLAND_DEBUG=1"});
    const plat::Surface want = gauge_showing(3850, 0, 1, 250);
    ASSERT_TRUE(shows(kGaugeRect, want, "the gauge"));
    // Three ticks or more at the same reading.
    EXPECT_TRUE(stays([&] { return shot(kGaugeRect).pixels() == want.pixels(); }, 3.5));
    g->signal(SIGTERM);
    ASSERT_TRUE(g->wait(10s));

    const std::vector<Commit> commits = commits_of(stderr_of(*g), "Voltrim");
    // The configure's, the first paint and the first tick's, at most.
    ASSERT_GE(commits.size(), 2u);
    std::ostringstream seen;
    for (const Commit &c : commits)
        seen << " [" << c.damage.left << "," << c.damage.top << "," << c.damage.right << "," << c.damage.bottom
             << " frames " << c.frames << "]";
    EXPECT_LE(commits.size(), 3u) << "commits without a change:" << seen.str();
    for (size_t i = 0; i < commits.size(); ++i) {
        EXPECT_FALSE(commits[i].over_flight) << "commit " << i << " asked for a frame with one in flight";
        if (!commits[i].damage.empty()) {
            EXPECT_EQ(commits[i].frames, 1) << "commit " << i;
        }
        EXPECT_TRUE(commits[i].damage.intersected({0, 0, 46, 24}) == commits[i].damage) << "commit " << i;
    }
}

// The driver alone, fed frames as the layer presents them.
TEST_F(WaylandDesktop, DriverDamagesWhatChangedAndWaitsForTheFrameCallback) {
    const std::string log = debug_log_of(dir_ + "/driver.log", [&] {
        plat::NativeId gauge = 0;
        auto driver = driver_with_gauge(gauge);
        ASSERT_TRUE(driver);
        plat::Surface frame(46, 24, false, 0x00FF00);
        driver->present(gauge, frame, frame.bounds());
        plat::Event e;
        auto settle = [&] {
            const plat::Millis until = driver->now() + 500;
            while (driver->now() < until) driver->wait_event(until, e);
        };
        settle();
        // Told all changed, though only a rectangle did.
        for (int y = 5; y < 9; ++y)
            for (int x = 10; x < 20; ++x) frame.at(x, y) = 0xFF0000;
        driver->present(gauge, frame, frame.bounds());
        settle();
        driver->present(gauge, frame, frame.bounds());  // nothing new
        settle();
        // The first change goes at once; the next two wait for the
        // compositor to ask for a frame, and go in one commit.
        frame.at(1, 1) = 0x0000FF;
        driver->present(gauge, frame, {1, 1, 2, 2});
        frame.at(40, 20) = 0x0000FF;
        driver->present(gauge, frame, {40, 20, 41, 21});
        frame.at(30, 10) = 0x0000FF;
        driver->present(gauge, frame, {30, 10, 31, 11});
        settle();
    });
    std::vector<plat::Rect> damaged;
    for (const Commit &c : commits_of(log, "Voltrim")) {
        EXPECT_FALSE(c.over_flight);
        if (c.damage.empty()) continue;
        EXPECT_EQ(c.frames, 1);
        damaged.push_back(c.damage);
    }
    const std::vector<plat::Rect> want{{0, 0, 46, 24}, {10, 5, 20, 9}, {1, 1, 2, 2}, {30, 10, 41, 21}};
    EXPECT_EQ(damaged, want);
}
