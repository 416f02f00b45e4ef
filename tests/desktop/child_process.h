// A program started for a test, with its own environment, and its end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

class ChildProcess {
public:
    // `env` entries are NAME=VALUE, added to the test's own environment.
    ChildProcess(const std::string &path, const std::vector<std::string> &env);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    void signal(int sig);
    // Its exit code once it has ended (a signal death reads as 128 + signal),
    // or nothing if it is still running after `seconds`.
    std::optional<int> wait(double seconds);
    bool running();

private:
    pid_t pid_ = -1;
    std::optional<int> code_;
};

}  // namespace desktop_test
