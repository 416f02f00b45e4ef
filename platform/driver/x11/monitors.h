// The monitors of the screen; the program sees the primary one, less its
// panels (work_area.h). RandR 1.5 names the monitors; without it, or when
// it names none, the whole screen is the one monitor.
#pragma once

#include <vector>

#include "core/geometry.h"
#include "x11/xlib.h"

namespace plat::x11 {

// Primary first; in root coordinates. `primary_mm`, when given, gets the
// primary one's physical size (0 x 0 when RandR does not know it).
std::vector<Rect> read_monitors(Display *display, Window root, Size root_size, Size *primary_mm = nullptr);
// The one that holds `at`, else the nearest; `monitors` is not empty.
const Rect &monitor_nearest(const std::vector<Rect> &monitors, Point at);

class Monitors {
public:
    // Asks RandR to report changes of the screen and its monitors.
    Monitors(Display *display, Window root);

    // Reads them again.
    void update(Display *display, Window root, Size root_size);
    // A RandR event that may change the monitors; Xlib's idea of the screen
    // is brought up to date with it.
    bool changed_by(const XEvent &event) const;

    const Rect &primary() const { return root_.front(); }
    Size primary_size() const { return {root_.front().width(), root_.front().height()}; }
    // In millimetres; 0 x 0 when the server does not know.
    Size primary_millimetres() const { return primary_mm_; }
    const std::vector<Rect> &all() const { return root_; }

private:
    int event_base_ = -1;  // -1: no RandR 1.5
    std::vector<Rect> root_{Rect{}};
    Size primary_mm_;
};

}  // namespace plat::x11
