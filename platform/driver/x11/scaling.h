// The driver's scale: the layer speaks program pixels, the server device
// pixels, each program pixel a block of n x n. What the driver sends is
// multiplied here and what it reports is divided here, nowhere else.
#pragma once

#include "driver/driver.h"

namespace plat::x11 {

struct Scaling {
    int n = 1;

    Point to_device(Point p) const;
    Rect to_device(const Rect &r) const;
    // A device pixel belongs to the program pixel that holds it; an area
    // grows to every program pixel it touches; a screen holds only whole
    // program pixels.
    Point to_program(Point p) const;
    Rect to_program(const Rect &r) const;
    Size to_program(Size s) const;
    Event to_program(Event e) const;
    // The program pixels wholly inside `r`: a monitor, so that what keeps to
    // it never reaches the next one.
    Rect inside(const Rect &r) const;
};

}  // namespace plat::x11
