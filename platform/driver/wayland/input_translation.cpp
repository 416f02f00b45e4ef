/*
 * Merges pointer and touch into one stream of ButtonDown, Motion and ButtonUp events, with one
 * press at a time: a held button shuts out fingers, and a finger shuts out the button. Positions
 * come in relative to the window, and the last one is kept because button and touch-up events
 * carry none. An empty result means there is nothing to report.
 */
#include "input_translation.h"

namespace plat::wayland {

namespace {
constexpr uint32_t kLeftButton = 0x110;
}

// So -128, half a pixel outside the edge, gives -1, where a division would give 0.
int whole_pixels(Fixed value) {
    // An arithmetic shift rounds towards minus infinity, as a pixel wants.
    return value >> 8;
}

Event InputTranslation::at(Event::Kind kind, NativeId window, Point pos) const {
    Event e;
    e.kind = kind;
    e.window = window;
    e.pos = pos;
    return e;
}

void InputTranslation::pointer_enter(NativeId window, Fixed x, Fixed y) {
    pointer_window_ = window;
    pointer_pos_ = {whole_pixels(x), whole_pixels(y)};
}

void InputTranslation::pointer_leave() { pointer_window_ = 0; }

std::optional<Event> InputTranslation::pointer_motion(Fixed x, Fixed y) {
    pointer_pos_ = {whole_pixels(x), whole_pixels(y)};
    if (!pointer_window_) return std::nullopt;
    return at(Event::Kind::Motion, pointer_window_, pointer_pos_);
}

std::optional<Event> InputTranslation::pointer_button(uint32_t button, bool pressed) {
    if (button != kLeftButton || !pointer_window_) return std::nullopt;
    // A press while a finger is down, or a release of no press of ours,
    // belongs to no tap.
    if (pressed && (button_down_ || touch_id_)) return std::nullopt;
    if (!pressed && !button_down_) return std::nullopt;
    button_down_ = pressed;
    return at(pressed ? Event::Kind::ButtonDown : Event::Kind::ButtonUp, pointer_window_, pointer_pos_);
}

std::optional<Event> InputTranslation::touch_down(int32_t id, NativeId window, Fixed x, Fixed y) {
    if (touch_id_ || button_down_ || !window) return std::nullopt;
    touch_id_ = id;
    touch_window_ = window;
    touch_pos_ = {whole_pixels(x), whole_pixels(y)};
    return at(Event::Kind::ButtonDown, touch_window_, touch_pos_);
}

std::optional<Event> InputTranslation::touch_motion(int32_t id, Fixed x, Fixed y) {
    // An empty touch_id_ equals no id, so ignored and cancelled fingers stop here too.
    if (touch_id_ != id) return std::nullopt;
    const Point pos{whole_pixels(x), whole_pixels(y)};
    // Movement within a pixel is no Motion: 2560 and 2700 are both pixel 10.
    if (pos == touch_pos_) return std::nullopt;
    touch_pos_ = pos;
    return at(Event::Kind::Motion, touch_window_, touch_pos_);
}

std::optional<Event> InputTranslation::touch_up(int32_t id) {
    if (touch_id_ != id) return std::nullopt;
    touch_id_.reset();
    return at(Event::Kind::ButtonUp, touch_window_, touch_pos_);
}

// A cancelled touch gives no ButtonUp; the next finger can start a new tap.
void InputTranslation::touch_cancel() { touch_id_.reset(); }

// Ends a press held on the window, so its release is not reported later.
void InputTranslation::forget(NativeId window) {
    if (pointer_window_ == window) {
        pointer_window_ = 0;
        button_down_ = false;
    }
    if (touch_id_ && touch_window_ == window) touch_id_.reset();
}

}  // namespace plat::wayland
