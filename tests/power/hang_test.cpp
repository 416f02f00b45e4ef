// The real gauge on a private X server while the battery's driver hangs in
// a read: the gauge still ends at SIGTERM, at once, and gives the
// indicator back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "fixture_path.h"
#include "process.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using voltrim_test::Process;

// Polls `f` until it holds, for up to `limit`.
template <typename F>
bool within(std::chrono::milliseconds limit, F f) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (f()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last try after the limit: it catches a condition that came true during the final sleep,
    // and a limit of zero still checks once.
    return f();
}

TEST(HungDriver, DoesNotKeepSigtermFromEndingTheGauge) {
    if (!voltrim_test::Xvfb::installed() || !voltrim_test::on_path("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    std::string error;
    const auto x = voltrim_test::Xvfb::start("640x480x24", error);
    ASSERT_TRUE(x) << error;
    plat::test::TempDir dir;
    // The copy keeps the BAT0/uevent ending, by which the shim picks the reads to hang.
    fs::copy(plat::test::fixture("laptop"), dir.path() / "power_supply", fs::copy_options::recursive);
    const std::string display = "DISPLAY=" + x->display();
    const std::string root = "VOLTRIM_POWER_ROOT=" + (dir.path() / "power_supply").string();
    // xdotool's search exits with 0 only when a visible window matches, so a failed search also
    // counts as not shown.
    const auto indicator_shown = [&] {
        return voltrim_test::run_on_display(x->display(),
                                            {"xdotool", "search", "--onlyvisible", "--class", "EdStatusPower"}) == 0;
    };

    // Started without the preload, so its own reads of the same tree never hang.
    auto indicator = Process::start({VOLTRIM_INDICATOR}, {display, root}, "", "", error);
    ASSERT_TRUE(indicator) << error;
    // The indicator must be up before the gauge starts, or the later wait for it to vanish would
    // pass at once.
    ASSERT_TRUE(within(30s, indicator_shown));

    const fs::path mark = dir.path() / "hanging";
    // With HANG_SHIM_AFTER=3 the first three reads of BAT0/uevent go through; the fourth makes the
    // mark and sleeps for good. The ASAN option lets a sanitizer build start with a library
    // preloaded ahead of its runtime.
    auto gauge = Process::start({VOLTRIM_GAUGE},
                                {display, root, std::string("LD_PRELOAD=") + HANG_SHIM, "HANG_SHIM_AFTER=3",
                                 "HANG_SHIM_MARK=" + mark.string(), "ASAN_OPTIONS=verify_asan_link_order=0"},
                                (dir.path() / "gauge.out").string(), (dir.path() / "gauge.err").string(), error);
    ASSERT_TRUE(gauge) << error;
    ASSERT_TRUE(within(30s, [&] { return !indicator_shown(); })) << "the gauge did not hide the indicator";
    ASSERT_TRUE(within(30s, [&] { return fs::exists(mark); })) << "the read never hung";
    std::this_thread::sleep_for(1500ms);  // ticks go on meanwhile, each answered with the last reading
    EXPECT_TRUE(gauge->running());

    gauge->signal(SIGTERM);
    // The hung read never returns, so a gauge that waited for it would run past the 10 s.
    EXPECT_EQ(gauge->wait(10s), 0) << "the gauge did not end at SIGTERM while its read hung";
    EXPECT_TRUE(within(30s, indicator_shown)) << "the indicator was not given back";
}

}  // namespace
