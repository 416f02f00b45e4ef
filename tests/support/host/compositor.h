// The headless Wayland compositors a user may have besides sway (sway.h):
// KWin, phoc, mutter and weston, each started as its own guide says for a
// session without a screen, with a runtime folder and socket of its own and
// XWayland when asked. Up once it has started a program of ours, as it
// starts a session's programs: by then it serves clients, and that program's
// environment names its X display. Ended, with all it started, with the
// object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace voltrim_test {

enum class CompositorKind { kwin, phoc, mutter, weston };

struct CompositorOptions {
    int width = 640, height = 480;
    bool xwayland = false;
};

class Compositor {
public:
    static const char *name(CompositorKind kind);
    // Why this one cannot run here ("" when it can): only a missing program.
    static std::string missing(CompositorKind kind);
    // Nothing, with `error` set, when it did not come up.
    static std::unique_ptr<Compositor> start(CompositorKind kind, const CompositorOptions &options, std::string &error);
    ~Compositor();
    Compositor(const Compositor &) = delete;
    Compositor &operator=(const Compositor &) = delete;

    CompositorKind kind() const { return kind_; }
    const std::string &runtime_dir() const { return dir_; }
    // What a Wayland client of it needs in its environment.
    std::vector<std::string> env() const;
    // What an X client of its XWayland needs; empty without XWayland.
    const std::vector<std::string> &x_env() const { return x_env_; }
    // What it has written on stderr so far.
    std::string log() const;

private:
    Compositor() = default;

    CompositorKind kind_ = CompositorKind::phoc;
    std::string dir_;
    std::string socket_;
    std::vector<std::string> x_env_;
    std::unique_ptr<Process> process_;
};

}  // namespace voltrim_test
