// SIGTERM, SIGINT and SIGHUP, turned into a readable pipe so the event wait
// sees them as it sees the display. Each driver owns one; the handlers are
// installed while at least one exists and the previous ones come back after
// the last.
#pragma once

#include <memory>
#include <string>

namespace plat {

class SignalPipe {
public:
    // Nothing, with `error` set, when no pipe can be made or too many exist.
    [[nodiscard]] static std::unique_ptr<SignalPipe> open(std::string &error);
    ~SignalPipe();
    SignalPipe(const SignalPipe &) = delete;
    SignalPipe &operator=(const SignalPipe &) = delete;

    int fd() const { return read_fd_; }
    // Empties the pipe once poll() finds it readable; true when a signal
    // came since the last call.
    bool drain();

private:
    SignalPipe(int read_fd, int write_fd, int slot) : read_fd_(read_fd), write_fd_(write_fd), slot_(slot) {}

    int read_fd_;
    int write_fd_;
    int slot_;
};

}  // namespace plat
