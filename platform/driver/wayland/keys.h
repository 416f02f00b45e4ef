// Key names through xkbcommon: the compositor's keymap, the modifiers it
// says are down, and the few keys the layer's popups answer.
#pragma once

#include <cstdint>
#include <string>

#include "driver/driver.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace plat::wayland {

class Keys {
public:
    Keys();
    ~Keys();
    Keys(const Keys &) = delete;
    Keys &operator=(const Keys &) = delete;

    // A keymap the compositor sent (XKB text v1 in `fd`, which is closed);
    // false, with `error` set, when it cannot be read.
    bool load_keymap(int fd, uint32_t size, std::string &error);
    void modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    // The layer's key for an evdev key code, Key::None for the rest.
    Key key(uint32_t code) const;

private:
    xkb_context *context_;
    xkb_keymap *keymap_ = nullptr;
    xkb_state *state_ = nullptr;
};

}  // namespace plat::wayland
