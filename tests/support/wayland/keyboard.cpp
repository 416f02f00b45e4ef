// The tests' keyboard: plugged into the seat for as long as this runs, so no
// key is lost to a keyboard that has just appeared. A zwp_virtual_keyboard_v1
// with a US keymap where the compositor offers one, else KWin's fake input.
// Typed by lines on stdin:
//   type TEXT   each character of TEXT (those on a key without Shift)
//   key NAME    press and release the key of that keysym (Return, Escape)
// Each line is answered with "ok" once the compositor has handled it, or
// with what went wrong.
//   voltrim-wl-keyboard
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "client.h"
#include "fake-input-client.h"
#include "virtual-keyboard-client.h"

namespace {

wl_seat *g_seat = nullptr;
zwp_virtual_keyboard_manager_v1 *g_manager = nullptr;
org_kde_kwin_fake_input *g_fake = nullptr;

void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g_seat)
        g_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        g_manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        g_fake = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

// The evdev code of the key that gives `sym` without a modifier.
std::optional<uint32_t> code_of(xkb_keymap *keymap, xkb_keysym_t sym) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        const xkb_keysym_t *syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
        for (int i = 0; i < n; ++i)
            if (syms[i] == sym) return key - 8;  // xkb's codes are evdev's plus 8
    }
    return std::nullopt;
}

class Keyboard {
public:
    explicit Keyboard(xkb_keymap *keymap) : keymap_(keymap) {}

    // Sends the keymap to a virtual keyboard: false when it cannot.
    bool plug(wl_display *display) {
        if (!g_manager) return true;
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g_manager, g_seat);
        char *text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        if (!text) return false;
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("voltrim-wl-keyboard", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (!written) return false;
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
        close(fd);
        return wl_display_roundtrip(display) >= 0;
    }

    void press(uint32_t code) {
        for (const bool down : {true, false}) {
            const uint32_t state = down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
            if (keyboard_) zwp_virtual_keyboard_v1_key(keyboard_, time_++, code, state);
            else org_kde_kwin_fake_input_keyboard_key(g_fake, code, state);
        }
    }

    // "" when done, else what could not be typed.
    std::string act(const std::string &line) {
        const size_t space = line.find(' ');
        const std::string what = line.substr(0, space), rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (what == "key") {
            const xkb_keysym_t sym = xkb_keysym_from_name(rest.c_str(), XKB_KEYSYM_NO_FLAGS);
            const auto code = sym == XKB_KEY_NoSymbol ? std::nullopt : code_of(keymap_, sym);
            if (!code) return "no key gives " + rest;
            press(*code);
            return "";
        }
        if (what == "type") {
            for (const char c : rest) {
                const auto code = code_of(keymap_, xkb_utf32_to_keysym(static_cast<unsigned char>(c)));
                if (!code) return std::string("no key without Shift gives ") + c;
                press(*code);
            }
            return "";
        }
        return "unknown command: " + line;
    }

private:
    xkb_keymap *keymap_;
    zwp_virtual_keyboard_v1 *keyboard_ = nullptr;
    uint32_t time_ = 1;
};

}  // namespace

int main() {
    wl_display *display = voltrim_client::connect(
        "voltrim-wl-keyboard", on_global, [] { return g_seat && (g_manager || g_fake); },
        "the compositor offers neither zwp_virtual_keyboard_manager_v1 nor org_kde_kwin_fake_input");
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us{nullptr, nullptr, "us", nullptr, nullptr};
    xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) {
        std::fprintf(stderr, "voltrim-wl-keyboard: xkbcommon cannot make a US keymap\n");
        return 1;
    }
    if (!g_manager) org_kde_kwin_fake_input_authenticate(g_fake, "voltrim tests", "typing for the tests");
    Keyboard keyboard(keymap);
    if (!keyboard.plug(display)) {
        std::fprintf(stderr, "voltrim-wl-keyboard: cannot hand the compositor a keymap\n");
        return 1;
    }
    std::cout << "ok" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string error = keyboard.act(line);
        if (wl_display_roundtrip(display) < 0) return 1;
        std::cout << (error.empty() ? "ok" : error) << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
