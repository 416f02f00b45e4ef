// A private Xvfb for a test: started on a display number nobody uses, and
// stopped with the object.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace voltrim_test {

class XvfbServer {
public:
    static bool installed();
    // `screen` as Xvfb takes it: "640x480x24". Nothing, with `error` set,
    // when no server came up.
    static std::unique_ptr<XvfbServer> start(const std::string &screen, std::string &error);
    ~XvfbServer();

    const std::string &name() const { return name_; }
    // Ends the server at once, as a crash or a lost link would.
    void kill_now();

private:
    XvfbServer(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}

    pid_t pid_;
    std::string name_;
};

// Runs a program such as xdotool against `display`; returns its exit code
// (-1 when it could not run).
int run_on_display(const std::string &display, const std::vector<std::string> &args);

}  // namespace voltrim_test
