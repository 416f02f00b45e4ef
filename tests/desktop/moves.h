// Where the server puts a window, as a client watching it hears it: every
// ConfigureNotify, with the time it came, so a test sees each place the
// window went through and not only where it ends.
#pragma once

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "x11/xlib.h"

namespace desktop_test {

class Moves {
public:
    struct Seen {
        int x, y;
        std::chrono::steady_clock::time_point at;
    };

    Moves(const std::string &display, Window w) : d_(XOpenDisplay(display.c_str())) {
        if (!d_) return;
        XSelectInput(d_, w, StructureNotifyMask);
        XSync(d_, False);
    }
    ~Moves() {
        if (d_) XCloseDisplay(d_);
    }
    Moves(const Moves &) = delete;
    Moves &operator=(const Moves &) = delete;

    // Everything heard so far.
    const std::vector<Seen> &seen() {
        if (!d_) return seen_;
        XSync(d_, False);
        while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == ConfigureNotify) seen_.push_back({e.xconfigure.x, e.xconfigure.y, clock::now()});
        }
        return seen_;
    }
    void forget() {
        seen();
        seen_.clear();
    }

    // The places heard, in order, as "x,y x,y ...", each once per visit.
    std::string path() {
        std::string out;
        int x = -1, y = -1;
        for (const Seen &s : seen()) {
            if (s.x == x && s.y == y) continue;
            x = s.x;
            y = s.y;
            out += (out.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
        }
        return out;
    }

    // Waits up to `seconds` to hear it at x,y, each event taken as it comes.
    bool heard_at(int x, int y, double seconds) {
        const auto deadline = clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto &all = seen();
            if (std::any_of(all.begin(), all.end(), [&](const Seen &s) { return s.x == x && s.y == y; })) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (!d_ || left <= 0) return false;
            pollfd fd{ConnectionNumber(d_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }

    // Milliseconds from `since` to the first time it was heard at x,y; -1 if never.
    double ms_to(int x, int y, std::chrono::steady_clock::time_point since) {
        for (const Seen &s : seen())
            if (s.x == x && s.y == y) return std::chrono::duration<double, std::milli>(s.at - since).count();
        return -1;
    }

private:
    using clock = std::chrono::steady_clock;
    Display *d_;
    std::vector<Seen> seen_;
};

}  // namespace desktop_test
