// The wait itself: deadlines, signals and screen changes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "x11_fixture.h"

namespace voltrim_test {
namespace {

class WaitTest : public X11Test {};

// The process's main thread is blocked in a call, as /proc/PID/stat says.
bool asleep(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

TEST_F(WaitTest, ReturnsFalseOnTheDeadlineWithoutEvents) {
    Event e;
    Millis start = driver_->now();
    EXPECT_FALSE(driver_->wait_event(start + 200, e));
    EXPECT_GE(driver_->now() - start, 190) << "returned before the deadline";
}

TEST_F(WaitTest, ADeadlineAlreadyPastOnlyPolls) {
    Event e;
    EXPECT_FALSE(driver_->wait_event(driver_->now() - 1000, e));
    EXPECT_FALSE(driver_->wait_event(driver_->now(), e));
}

TEST_F(WaitTest, APendingEventComesEvenWhenTheDeadlineHasPassed) {
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {0, 0, 10, 10}, false});
    driver_->show_window(id, true);
    sync_driver();
    Event e;
    ASSERT_TRUE(driver_->wait_event(0, e));
    EXPECT_EQ(e.kind, Event::Kind::Expose);
}

// The clock counts whole milliseconds of the monotonic clock, so it is up
// to one behind: a timer that counted from it could fire up to a
// millisecond early.
TEST_F(WaitTest, TimersCountFromNoEarlierThanTheRealTime) {
    for (int i = 0; i < 1000; ++i) {
        const auto real = std::chrono::steady_clock::now().time_since_epoch();
        const Millis base = driver_->timer_base();
        ASSERT_GE(std::chrono::milliseconds(base), real) << "at " << i;
        ASSERT_LE(base, driver_->now() + 1);
    }
}

struct CloseSignal {
    int number;
    const char *what;
};
void PrintTo(const CloseSignal &c, std::ostream *os) { *os << c.what; }

class SignalToClose : public WaitTest, public ::testing::WithParamInterface<CloseSignal> {};

TEST_P(SignalToClose, BecomesACloseOfEveryWindow) {
    ASSERT_NE(driver_->create_window({u"VoltrimTest", u"t", {0, 0, 10, 10}, false}), 0u);
    ASSERT_EQ(raise(GetParam().number), 0);
    auto e = wait_for(Event::Kind::Close, 1000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->window, 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalToClose,
                         ::testing::Values(CloseSignal{SIGTERM, "terminate"}, CloseSignal{SIGINT, "interrupt"},
                                           CloseSignal{SIGHUP, "hangup"}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(WaitTest, ASignalWakesAWaitInProgress) {
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        // Once the parent sleeps it is in the wait: the signal must end it,
        // not find a wait that had not begun.
        while (!asleep(parent)) usleep(1000);
        kill(parent, SIGTERM);
        _exit(0);
    }
    Event e;
    bool woke = driver_->wait_event(driver_->now() + 10000, e);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(woke);
    EXPECT_EQ(e.kind, Event::Kind::Close);
}

// Without RandR the screen is the whole root window, and a change of its
// size is a change of the screen. (With RandR the monitors say; the
// desktop tests change them on Xorg's dummy server.)
struct ResizeCase {
    const char *what;
    int scale;
    plat::Size before, sent, after;  // the screen, then the root's new size
};
void PrintTo(const ResizeCase &c, std::ostream *os) { *os << c.what; }

class WithoutRandR : public X11Test, public ::testing::WithParamInterface<ResizeCase> {
protected:
    void SetUp() override {
        if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        server_without_ = Xvfb::start("640x480x24", error, {"-extension", "RANDR"});
        ASSERT_TRUE(server_without_) << error;
        driver_ = plat::make_x11_driver(server_without_->display(), error, GetParam().scale);
        ASSERT_TRUE(driver_) << error;
        peer_ = XOpenDisplay(server_without_->display().c_str());
        ASSERT_NE(peer_, nullptr);
    }
    std::unique_ptr<Xvfb> server_without_;
};

TEST_P(WithoutRandR, ARootResizeIsAScreenChange) {
    const ResizeCase &c = GetParam();
    EXPECT_EQ(driver_->screen_size(), c.before);
    send_root_resize(c.sent.width, c.sent.height);
    auto e = wait_for(Event::Kind::ScreenChanged);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->size, c.after);
    EXPECT_EQ(driver_->screen_size(), c.after);
}

// At a scale the screen holds the whole program pixels that fit.
INSTANTIATE_TEST_SUITE_P(Scales, WithoutRandR,
                         ::testing::Values(ResizeCase{"unscaled", 1, {640, 480}, {480, 640}, {480, 640}},
                                           ResizeCase{"scaled_by_two", 2, {320, 240}, {481, 641}, {240, 320}}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace voltrim_test
