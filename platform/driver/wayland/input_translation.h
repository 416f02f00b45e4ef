// What the seat says, turned into the seam's taps. The pointer and the first
// touch point are one pen: a finger down is a button down where it lands,
// its moves are motion and its lift is the button up; a second finger, or a
// touch while the button is held, is no pen of ours. A cancelled touch (the
// compositor took it for a gesture) was no tap, so it ends with nothing.
// Positions come as wl_fixed_t in the window's coordinates.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/driver.h"

namespace plat::wayland {

using Fixed = int32_t;  // wl_fixed_t: 24.8 fixed point

// The program pixel that holds a point: rounded down, also left of 0.
int whole_pixels(Fixed value);

class InputTranslation {
public:
    // The pointer entered `window` (0: none of ours) at that point.
    void pointer_enter(NativeId window, Fixed x, Fixed y);
    void pointer_leave();
    std::optional<Event> pointer_motion(Fixed x, Fixed y);
    // Linux button codes (BTN_LEFT is 0x110); only the left one taps.
    std::optional<Event> pointer_button(uint32_t button, bool pressed);

    std::optional<Event> touch_down(int32_t id, NativeId window, Fixed x, Fixed y);
    std::optional<Event> touch_motion(int32_t id, Fixed x, Fixed y);
    std::optional<Event> touch_up(int32_t id);
    void touch_cancel();

    // A window went: nothing more is said about it.
    void forget(NativeId window);

private:
    Event at(Event::Kind kind, NativeId window, Point pos) const;

    NativeId pointer_window_ = 0;
    Point pointer_pos_;
    bool button_down_ = false;
    std::optional<int32_t> touch_id_;
    NativeId touch_window_ = 0;
    Point touch_pos_;
};

}  // namespace plat::wayland
