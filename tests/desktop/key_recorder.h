// An ordinary program's window for the desktop tests: it notes every key
// it is sent.
#pragma once

#include <string>

#include "x11/xlib.h"

namespace desktop_test {

// An ordinary program's window that has the focus and notes every key it
// is sent.
class KeyRecorder {
public:
    explicit KeyRecorder(const std::string &display, int x = 40, int y = 200) : d_(XOpenDisplay(display.c_str())) {
        if (!d_) return;
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), x, y, 200, 120, 0, 0, 0x808080);
        std::string cls = "KeyRecorder";
        XClassHint hint{cls.data(), cls.data()};
        XSetClassHint(d_, w_, &hint);
        XSelectInput(d_, w_, KeyPressMask | KeyReleaseMask);
        XMapWindow(d_, w_);
        XSync(d_, False);
    }
    ~KeyRecorder() { close(); }
    KeyRecorder(const KeyRecorder &) = delete;
    KeyRecorder &operator=(const KeyRecorder &) = delete;
    // The program ends, as a user closing it would have it.
    void close() {
        if (d_) XCloseDisplay(d_);
        d_ = nullptr;
    }
    Window window() const { return w_; }
    void focus() {
        if (!d_) return;
        XSetInputFocus(d_, w_, RevertToParent, CurrentTime);
        XSync(d_, False);
    }
    // The key presses that came since the last call, by key name.
    std::string presses() {
        if (!d_) return "";
        XSync(d_, False);
        std::string out;
        while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type != KeyPress) continue;
            const char *name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            out += std::string(out.empty() ? "" : " ") + (name ? name : "?");
        }
        return out;
    }

private:
    Display *d_;
    Window w_ = 0;
};

}  // namespace desktop_test
