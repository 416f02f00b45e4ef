/*
 * Turns the compositor's key codes into the layer's few keys through an xkbcommon state.
 * load_keymap compiles what the compositor sent and builds a fresh state from it, modifiers feeds
 * that state, and key asks it which symbol a code gives now. Until a keymap has loaded there is no
 * state, so modifiers are dropped and key gives Key::None.
 */
#include "keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace plat::wayland {

namespace {

constexpr std::array<std::pair<xkb_keysym_t, Key>, 6> kKeys{{
    {XKB_KEY_Return, Key::Enter},
    {XKB_KEY_KP_Enter, Key::Enter},
    {XKB_KEY_Escape, Key::Escape},
    {XKB_KEY_Up, Key::Up},
    {XKB_KEY_Down, Key::Down},
    {XKB_KEY_space, Key::Space},
}};

// Wayland's key codes are evdev's; XKB's are those plus 8.
constexpr uint32_t kEvdevOffset = 8;

}  // namespace

Keys::Keys() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keys::~Keys() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

bool Keys::load_keymap(int fd, uint32_t size, std::string &error) {
    void *text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    // close may overwrite errno, so mmap's reason is kept for the message. The mapping outlives
    // the descriptor.
    const int saved = errno;
    close(fd);
    if (text == MAP_FAILED) {
        error = std::string("cannot map the compositor's keymap: ") + (size ? std::strerror(saved) : "it is empty");
        return false;
    }
    // The text ends with a NUL within `size`; the length given is without it.
    xkb_keymap *keymap = context_ ? xkb_keymap_new_from_buffer(context_, static_cast<const char *>(text),
                                                               strnlen(static_cast<const char *>(text), size),
                                                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                  : nullptr;
    munmap(text, size);
    if (!keymap) {
        error = "xkbcommon cannot compile the compositor's keymap";
        return false;
    }
    // The old pair goes only once the new keymap has compiled, so one that fails leaves the
    // earlier keymap in use. The new state starts with no modifiers down.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    return true;
}

void Keys::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

Key Keys::key(uint32_t code) const {
    if (!state_) return Key::None;
    // Enter is evdev 28, so XKB is asked about 36.
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code + kEvdevOffset);
    for (auto [s, key] : kKeys)
        if (s == sym) return key;
    return Key::None;
}

}  // namespace plat::wayland
