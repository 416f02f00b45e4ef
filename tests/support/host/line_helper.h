// A program a test talks to through its stdin and stdout, a line each way
// (the tests' own Wayland clients). Ended with the object.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace voltrim_test {

using namespace std::chrono_literals;

class LineHelper {
public:
    static std::unique_ptr<LineHelper> start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                                             std::string &error);
    ~LineHelper();
    LineHelper(const LineHelper &) = delete;
    LineHelper &operator=(const LineHelper &) = delete;
    // Sends a line (none when empty) and waits up to `limit` for the answer.
    std::optional<std::string> say(const std::string &line, std::chrono::milliseconds limit = 10s);

private:
    LineHelper() = default;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
};

}  // namespace voltrim_test
