// An X server of a test's own, on a display number the server picks, ended
// with the object.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace voltrim_test {

class Xvfb {
public:
    static bool installed();
    // `screen` as Xvfb takes it: "640x480x24"; `options` go on its command
    // line. Nothing, with `error` set, when no server came up.
    [[nodiscard]] static std::unique_ptr<Xvfb> start(const std::string &screen, std::string &error,
                                                     const std::vector<std::string> &options = {});
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    const std::string &display() const { return display_; }
    // Ends the server at once, as a crash or a lost link would.
    void kill_now();

private:
    Xvfb(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

// Runs a program such as xdotool against `display` and waits for it; its
// exit code, or -1 when it could not run.
int run_on_display(const std::string &display, const std::vector<std::string> &argv);

}  // namespace voltrim_test
