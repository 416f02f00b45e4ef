// What a steady gauge asks of the kernel: once a second the raise it writes
// to the X server and the wait for the next tick, nothing more (its battery
// comes from a trace, which is read at start).

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "desktop_fixture.h"

using namespace desktop_test;

namespace {

struct Call {
    double time;
    std::string name;
    std::string line;
    bool failed;
};

// strace -f -ttt lines: "PID SECONDS.MICROS name(args) = result".
std::vector<Call> calls(const std::string &path) {
    std::vector<Call> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long pid = 0;
        Call c;
        if (!(fields >> pid >> c.time)) continue;
        std::string rest;
        std::getline(fields, rest);
        const size_t start = rest.find_first_not_of(' ');
        const size_t open = rest.find('(');
        if (start == std::string::npos || open == std::string::npos || rest[start] == '<') continue;
        c.name = rest.substr(start, open - start);
        c.line = rest;
        c.failed = rest.find(" = -1 ") != std::string::npos;
        out.push_back(c);
    }
    return out;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

pid_t only_child(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

}  // namespace

TEST_F(Desktop, SteadyTickMakesOnlyItsRaiseAndItsWait) {
    if (!voltrim_test::on_path("strace")) GTEST_SKIP() << "strace is not installed";
    const std::string log = dir_ + "/strace.log";
    std::string error;
    auto traced = Process::start(
        {"strace", "-f", "-ttt", "-o", log, VOLTRIM_GAUGE},
        {"DISPLAY=" + server_->display(), "VOLTRIM_DRIVER=x11", "VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250),
         // The leak check cannot run under ptrace and would fail the exit.
         "ASAN_OPTIONS=detect_leaks=0"},
        "", "", error);
    ASSERT_TRUE(traced) << error;
    auto w = find("Voltrim", 20);
    ASSERT_TRUE(w);
    ASSERT_TRUE(shows(*w, gauge_showing(3850, 0, 1, 250), "the first reading"));
    const double from = wall_seconds();
    pause(5);
    const double to = wall_seconds();
    // A loaded machine may sleep longer than asked: a tick a second of the
    // time that really passed.
    const int seconds = static_cast<int>(to - from);
    const pid_t gauge = only_child(traced->pid());
    ASSERT_GT(gauge, 0);
    kill(gauge, SIGTERM);
    ASSERT_EQ(traced->wait(30s), 0);

    // libxcb polls for room on the socket before each write, and after a
    // write the wait reads once what xcb may have taken in meanwhile: that
    // poll and that read belong to the write. The wait is the poll on the
    // display and the signal pipe together.
    int waits = 0, writes = 0, write_polls = 0, write_reads = 0, failed = 0;
    std::string others, window;
    bool mid_tick = false;     // the last call seen is a raise's, not yet followed by its wait
    bool after_write = false;  // and it was the write itself
    for (const Call &c : calls(log)) {
        if (c.time < from) continue;
        const std::string args = c.line.substr(0, c.line.find(" = "));
        const bool wait = c.name == "poll" && args.find("}, {") != std::string::npos;
        if (c.time > to) {
            // A tick the window's end cut between its raise and its wait
            // still ends with that wait.
            waits += mid_tick && wait;
            break;
        }
        window += c.line + "\n";
        mid_tick = !wait;
        const bool write = c.name == "writev" || c.name == "write" || c.name == "sendmsg";
        if (wait) ++waits;
        else if (c.name == "poll" && args.find("POLLOUT") != std::string::npos) ++write_polls;
        else if (write) ++writes;
        else if (c.name == "recvmsg" && after_write) ++write_reads;
        else others += c.line + "\n";
        failed += c.failed && !(c.name == "recvmsg" && after_write);
        after_write = write;
    }
    EXPECT_EQ(others, "") << "calls beyond the wait and the raise";
    EXPECT_EQ(failed, 0) << "no read that only finds nothing, beyond the one after a raise";
    EXPECT_GE(waits, seconds - 1) << seconds << " seconds are as many ticks";
    EXPECT_LE(waits, seconds + 1) << "one wait a tick";
    EXPECT_LE(writes, waits) << "one raise a tick:\n" << window;
    EXPECT_LE(write_polls, writes);
    EXPECT_LE(write_reads, writes);
}
