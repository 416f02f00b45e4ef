// A panel of the test's own: a dock window along the top of the screen, or
// down its left or right side, that reserves its depth with a strut, as
// tint2 or a window manager's bar does. On a connection of its own, so that
// it goes as a panel that quits does.
#pragma once

#include <string>

#include "x11/xlib.h"

namespace desktop_test {

class Panel {
public:
    enum class Edge { Top, Left, Right };

    // Along the top, `width` wide and `height` deep.
    Panel(const std::string &display, int width, int height) : Panel(display, Edge::Top, height, width, 0) {}
    // Along `edge` of a screen of `screen_width` x `screen_height`, `depth` deep.
    Panel(const std::string &display, Edge edge, int depth, int screen_width, int screen_height);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    Window window() const { return w_; }
    // Taller or shorter (a top one), with its strut.
    void resize(int height);

private:
    void reserve(int depth);

    Display *d_;
    Window w_ = 0;
    Edge edge_;
    int width_, height_;  // of the screen along the top; of the panel's side otherwise
};

}  // namespace desktop_test
