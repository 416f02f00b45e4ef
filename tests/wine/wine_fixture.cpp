/*
 * Runs Windows programs under Wine for the tests and cleans up after them. The base SetUp checks
 * for the builds and tools, makes the test's folder and readies the prefix. The desktop SetUp
 * builds on that with a private X server and a connection to it, which must exist before
 * start_gauge or xdotool is called. TearDown undoes this in reverse, with the Wine processes
 * first.
 */
#include "wine_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <thread>

namespace voltrim_wine {

namespace {

bool file_exists(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A parameterized test has slashes in its names, which would split the folder.
// Readings/SameGauge.AsOurLayerDrawsIt/half_on_battery becomes
// Readings_SameGauge.AsOurLayerDrawsIt_half_on_battery.
std::string test_name() {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

void WineTest::SetUp() {
    if (!file_exists(windows_program()) || !file_exists(windows_probe()))
        GTEST_SKIP() << "no Windows build in " << VOLTRIM_WINDOWS_BUILD
                     << " (cmake --preset windows && cmake --build --preset windows)";
    if (const std::string tool = missing_tool({"wine", "wineserver", "wineboot"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    // Set only once the checks above have passed. After a skip it stays empty, and TearDown, which
    // still runs then, leaves Wine alone.
    dir_ = artifact_dir(test_name());
    std::string error;
    ASSERT_TRUE(prepare_prefix(error)) << error;
}

void WineTest::TearDown() {
    if (!dir_.empty()) end_wine_processes();
}

std::string WineTest::write_trace(const std::vector<std::string> &lines, const std::string &name) {
    std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (const auto &l : lines) out << l << "\n";
    return path;
}

Outcome WineTest::probe(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    std::vector<std::string> argv = {"wine", windows_probe()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> vars = wine_env("");
    vars.insert(vars.end(), env.begin(), env.end());
    return run(argv, vars, dir_, std::chrono::seconds(60));
}

void WineDesktop::SetUp() {
    if (const std::string tool = missing_tool({"Xvfb", "xdotool"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    WineTest::SetUp();
    // A skip or a failed ASSERT returns only from the function it stands in, so the base's outcome
    // has to be asked for here.
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    xvfb_ = Xvfb::start(std::to_string(kScreen.width) + "x" + std::to_string(kScreen.height) + "x24", error);
    ASSERT_TRUE(xvfb_) << error;
    screen_ = XScreen::open(xvfb_->display(), error);
    ASSERT_TRUE(screen_) << error;
}

void WineDesktop::TearDown() {
    WineTest::TearDown();
    // Closing the X connection still talks to the server, so screen_ must go before xvfb_.
    gauge_.reset();
    screen_.reset();
    xvfb_.reset();
}

std::string WineDesktop::start_gauge(const std::string &reading) {
    std::string trace = write_trace({"seconds,voltage_mv,ac,flag,temperature", reading});
    std::vector<std::string> env = wine_env(xvfb_->display());
    env.push_back("VOLTRIM_POWER_TRACE=" + windows_path(trace));
    std::string error;
    gauge_ = Process::start({"wine", windows_program()}, env, dir_ + "/gauge.out", dir_ + "/gauge.err", error);
    // ASSERT_TRUE needs a void function, so this one records the failure and goes on; callers
    // check gauge_ themselves.
    EXPECT_TRUE(gauge_) << error;
    return trace;
}

Outcome WineDesktop::xdotool(const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, {"DISPLAY=" + xvfb_->display()}, dir_, std::chrono::seconds(20));
}

bool WineDesktop::eventually(const std::function<bool()> &done, milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Tested before the deadline, so `done` runs at least once even with a limit of zero, and
        // a slow call may overrun the limit.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

}  // namespace voltrim_wine
