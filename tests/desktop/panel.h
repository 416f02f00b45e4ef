// A panel of the test's own: a dock window along the top of the screen that
// reserves its height with a strut, as tint2 or a window manager's bar does.
// On a connection of its own, so that it goes as a panel that quits does.
#pragma once

#include <string>

#include "x11/xlib.h"

namespace desktop_test {

class Panel {
public:
    Panel(const std::string &display, int width, int height);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    Window window() const { return w_; }
    // Taller or shorter, with its strut.
    void resize(int height);

private:
    void reserve(int height);

    Display *d_;
    Window w_ = 0;
    int width_;
};

}  // namespace desktop_test
