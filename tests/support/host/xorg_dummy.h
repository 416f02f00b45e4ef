// Xorg with Debian's dummy video driver, as a test's own X server: unlike
// Xvfb it keeps the monitors that `xrandr --setmonitor` sets, so tests of
// several monitors on one screen run on it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace voltrim_test {

class XorgDummy {
public:
    // Why it cannot run here, or "" when it can: Xorg reads a configuration
    // of the test's own and runs without a seat only as root, and wants a
    // Linux console.
    static std::string unavailable();
    // A screen that starts at the dummy output's 640 x 480 and may grow with
    // `xrandr --fb` up to `width` x `height`. Nothing, with `error` set (and
    // the server's errors from its log), when it did not come up.
    [[nodiscard]] static std::unique_ptr<XorgDummy> start(int width, int height, std::string &error);
    ~XorgDummy();
    XorgDummy(const XorgDummy &) = delete;
    XorgDummy &operator=(const XorgDummy &) = delete;

    const std::string &display() const { return display_; }

private:
    XorgDummy(pid_t pid, std::string display, std::string dir)
        : pid_(pid), display_(std::move(display)), dir_(std::move(dir)) {}
    pid_t pid_;
    std::string display_;
    std::string dir_;  // its configuration and log
};

}  // namespace voltrim_test
