// One program per window class on a display. Looking for a running copy's
// window and then creating one's own is a race when two copies start
// together; claiming a selection named after the class is not, since the
// server gives each selection one owner. A claim ends with the last window
// of the class, or with the connection.
#pragma once

#include <map>
#include <string>

#include "x11/xlib.h"

namespace plat::x11 {

class ClassClaims {
public:
    explicit ClassClaims(Display *display, Window root) : display_(display), root_(root) {}
    ~ClassClaims();
    ClassClaims(const ClassClaims &) = delete;
    ClassClaims &operator=(const ClassClaims &) = delete;

    // A window of `class_name` is about to be made: false when another
    // client holds the class. The layer's own popup classes (menus, boxes,
    // named with '#') are every program's and never claimed.
    bool acquire(const std::u16string &class_name);
    // A window of the class is gone.
    void release(const std::u16string &class_name);

private:
    struct Claim {
        Window owner = 0;  // owns the class's selection; never mapped
        int windows = 0;
    };

    Display *display_;
    Window root_;
    std::map<std::string, Claim> claims_;
};

}  // namespace plat::x11
