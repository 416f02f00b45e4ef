// The seat: its pointer, keyboard and touchscreen as they come and go (a
// headless seat has none until a virtual device is plugged in), and what
// they say handed to the translation.
#include <wayland-client.h>

#include <unistd.h>

#include <cstdio>

#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

// Holds because seat_capabilities registers the three listeners with the driver itself as their
// data.
WaylandDriver &driver_of(void *data) { return *static_cast<WaylandDriver *>(data); }

void on_pointer_enter(void *data, wl_pointer *, uint32_t, wl_surface *surface, wl_fixed_t x, wl_fixed_t y) {
    driver_of(data).pointer_enter(surface, x, y);
}
void on_pointer_leave(void *data, wl_pointer *, uint32_t, wl_surface *) { driver_of(data).pointer_leave(); }
void on_pointer_motion(void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    driver_of(data).pointer_motion(x, y);
}
void on_pointer_button(void *data, wl_pointer *, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
    driver_of(data).pointer_button(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
// Scrolling is not used, but libwayland aborts on an event whose listener entry is null, so the
// unused events have empty functions.
void on_pointer_axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
void on_pointer_frame(void *, wl_pointer *) {}
void on_pointer_axis_source(void *, wl_pointer *, uint32_t) {}
void on_pointer_axis_stop(void *, wl_pointer *, uint32_t, uint32_t) {}
void on_pointer_axis_discrete(void *, wl_pointer *, uint32_t, int32_t) {}
void on_pointer_axis_value120(void *, wl_pointer *, uint32_t, int32_t) {}
// The entries go by position, in the order of the struct. The last two have the same type, so
// exchanging them would still compile.
const wl_pointer_listener kPointerListener{
    on_pointer_enter, on_pointer_leave,       on_pointer_motion,    on_pointer_button,        on_pointer_axis,
    on_pointer_frame, on_pointer_axis_source, on_pointer_axis_stop, on_pointer_axis_discrete, on_pointer_axis_value120};

void on_keymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        // The descriptor is ours once received, so a format that is not read must still close it.
        close(fd);
        return;
    }
    driver_of(data).keyboard_keymap(fd, size);
}
// The array of keys already held is passed over: a key pressed before the focus came gives no
// KeyDown here.
void on_keyboard_enter(void *data, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *) {
    driver_of(data).keyboard_enter(surface);
}
void on_keyboard_leave(void *data, wl_keyboard *, uint32_t, wl_surface *) { driver_of(data).keyboard_leave(); }
void on_key(void *data, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    driver_of(data).keyboard_key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void on_modifiers(void *data, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                  uint32_t group) {
    driver_of(data).keyboard_modifiers(depressed, latched, locked, group);
}
// The protocol leaves repeating a held key to the client; rate and delay are dropped, and nothing
// here makes repeats.
void on_repeat_info(void *, wl_keyboard *, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{on_keymap, on_keyboard_enter, on_keyboard_leave,
                                             on_key,    on_modifiers,      on_repeat_info};

void on_touch_down(void *data, wl_touch *, uint32_t serial, uint32_t, wl_surface *surface, int32_t id, wl_fixed_t x,
                   wl_fixed_t y) {
    driver_of(data).touch_down(serial, surface, id, x, y);
}
void on_touch_up(void *data, wl_touch *, uint32_t, uint32_t, int32_t id) { driver_of(data).touch_up(id); }
void on_touch_motion(void *data, wl_touch *, uint32_t, int32_t id, wl_fixed_t x, wl_fixed_t y) {
    driver_of(data).touch_motion(id, x, y);
}
void on_touch_frame(void *, wl_touch *) {}
void on_touch_cancel(void *data, wl_touch *) { driver_of(data).touch_cancel(); }
void on_touch_shape(void *, wl_touch *, int32_t, wl_fixed_t, wl_fixed_t) {}
void on_touch_orientation(void *, wl_touch *, int32_t, wl_fixed_t) {}
const wl_touch_listener kTouchListener{on_touch_down,   on_touch_up,    on_touch_motion,     on_touch_frame,
                                       on_touch_cancel, on_touch_shape, on_touch_orientation};

}  // namespace

void WaylandDriver::listen_to_seat() {
    // The hook is set first, then the capabilities stored so far are applied by hand, as the seat
    // may have announced them before the hook was there. Applying the same set twice does nothing.
    connection_->on_seat_capabilities = [this](uint32_t capabilities) { seat_capabilities(capabilities); };
    seat_capabilities(connection_->seat_capabilities);
}

// Compares what the seat has now with the proxies held and acts only on the difference. Going from
// pointer and keyboard (1 + 2) to keyboard and touch (2 + 4) releases the pointer, leaves the
// keyboard alone and gets the touchscreen.
void WaylandDriver::seat_capabilities(uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
    wl_seat *seat = connection_->seat;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_release(pointer_);
        pointer_ = nullptr;
        // No leave event comes through a released proxy, so the translation is told here that no
        // window has the pointer.
        input_.pointer_leave();
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_release(keyboard_);
        keyboard_ = nullptr;
        key_window_ = 0;
    }
    if (touch && !touch_) {
        touch_ = wl_seat_get_touch(seat);
        wl_touch_add_listener(touch_, &kTouchListener, this);
    } else if (!touch && touch_) {
        wl_touch_release(touch_);
        touch_ = nullptr;
        // A finger still down when the touchscreen goes will never be lifted; left in place, it
        // would make the translation refuse every later press.
        input_.touch_cancel();
    }
}

void WaylandDriver::keyboard_keymap(int fd, uint32_t size) {
    std::string error;
    // A keymap that cannot be loaded costs only the keys: the message is printed and the driver
    // goes on with pointer and touch.
    if (!keys_.load_keymap(fd, size, error))
        std::fprintf(stderr, "voltrim: %s: %s; keys are not read\n", connection_->name().c_str(), error.c_str());
}

void WaylandDriver::keyboard_enter(wl_surface *surface) {
    // Needed only for the call: keys have no position to correct.
    Point origin;
    key_window_ = window_on(surface, origin);
}

void WaylandDriver::keyboard_leave() { key_window_ = 0; }

void WaylandDriver::keyboard_key(uint32_t code, bool pressed) {
    const Key key = keys_.key(code);
    // Keys the program has no use for end here and never reach the queue.
    if (key == Key::None) return;
    Event e;
    e.kind = pressed ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    e.key = key;
    // While a grab is set its window gets the keys, whichever surface has the keyboard focus.
    e.window = grab_ ? grab_ : key_window_;
    // wait_event hands the queue out from the front, so keys keep their order among the other
    // events.
    pending_.push_back(e);
}

void WaylandDriver::keyboard_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    keys_.modifiers(depressed, latched, locked, group);
}

namespace {
// Fixed counts 256ths of a pixel, so the origin is scaled before it is taken off and the fraction
// survives: 2688 (10.5) less 4 pixels is 1664 (6.5).
Fixed less(Fixed v, int pixels) { return v - pixels * 256; }
}  // namespace

void WaylandDriver::pointer_enter(wl_surface *surface, Fixed x, Fixed y) {
    pointer_surface_ = surface;
    // Must come before the subtraction, which uses the origin found here. Motion events name no
    // surface, so the origin is kept for them until the next enter.
    const NativeId window = window_on(surface, pointer_origin_);
    input_.pointer_enter(window, less(x, pointer_origin_.x), less(y, pointer_origin_.y));
}

void WaylandDriver::pointer_leave() {
    pointer_surface_ = nullptr;
    input_.pointer_leave();
}

void WaylandDriver::pointer_motion(Fixed x, Fixed y) {
    push(input_.pointer_motion(less(x, pointer_origin_.x), less(y, pointer_origin_.y)));
}

void WaylandDriver::pointer_button(uint32_t serial, uint32_t button, bool pressed) {
    const auto e = input_.pointer_button(button, pressed);
    // Only a press the translation accepted is recorded. Another button, or a press while a finger
    // is down, leaves the serial of the last real tap as it was.
    if (e && pressed) pressed_on(pointer_surface_, serial);
    push(e);
}

void WaylandDriver::touch_down(uint32_t serial, wl_surface *surface, int32_t id, Fixed x, Fixed y) {
    // Local until the touch is accepted: a second finger on another surface must not change the
    // origin by which the first one's motion is corrected.
    Point origin;
    const NativeId window = window_on(surface, origin);
    const auto e = input_.touch_down(id, window, less(x, origin.x), less(y, origin.y));
    if (e) {
        touch_origin_ = origin;
        pressed_on(surface, serial);
    }
    push(e);
}

// The surface itself, not the window a grab gives the tap to: a menu opened
// by it is a popup of that surface.
void WaylandDriver::pressed_on(wl_surface *surface, uint32_t serial) {
    // Stays 0 when the surface belongs to no window with a layer; the serial is recorded all the
    // same.
    pressed_window_ = 0;
    for (const auto &[id, w] : windows_)
        if (w->surface == surface && w->layer) pressed_window_ = id;
    press_serial_ = serial;
    press_known_ = true;
}

// The event brings no position, so the release is reported where the finger was last seen.
void WaylandDriver::touch_up(int32_t id) { push(input_.touch_up(id)); }

void WaylandDriver::touch_motion(int32_t id, Fixed x, Fixed y) {
    // The origin is that of the accepted finger. Other fingers' positions come out wrong by it,
    // which does no harm, as the translation drops them by their id.
    push(input_.touch_motion(id, less(x, touch_origin_.x), less(y, touch_origin_.y)));
}

void WaylandDriver::touch_cancel() { input_.touch_cancel(); }

}  // namespace plat::wayland
