// A headless sway of a test's own: its own XDG_RUNTIME_DIR, the pixman
// renderer and no input devices until a client plugs one in. Sway will not
// run as root, so a test run as root starts it as an unprivileged user of
// its own (made the first time); the clients stay the test's, which may use
// that user's socket. Ended with the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace voltrim_test {

class Sway {
public:
    // Why no sway can run here ("" when one can): only a missing program.
    static std::string missing();
    // An output whose layout is `width` x `height` at `scale` (sway's own, 1.5
    // included). Nothing,
    // with `error` set, when it did not come up.
    // With several outputs (HEADLESS-1, HEADLESS-2, ...) they stand side by side.
    // `xwayland`: with its XWayland, up when X clients can connect.
    static std::unique_ptr<Sway> start(int width, int height, const std::string &scale, std::string &error,
                                       int outputs = 1, bool xwayland = false);
    ~Sway();
    Sway(const Sway &) = delete;
    Sway &operator=(const Sway &) = delete;

    const std::string &runtime_dir() const { return dir_; }
    // What a client of this compositor needs in its environment (a
    // runtime folder of its own, inside sway's).
    std::vector<std::string> env() const;
    // What an X client of its XWayland needs; empty without XWayland.
    const std::vector<std::string> &x_env() const { return x_env_; }
    // swaymsg with these arguments: its exit code and output.
    Outcome message(const std::vector<std::string> &args);
    // Ends the compositor at once, as a crash would.
    void kill_now();

private:
    Sway() = default;

    std::string dir_;
    std::string ipc_;
    std::vector<std::string> x_env_;
    std::unique_ptr<Process> process_;
};

}  // namespace voltrim_test
