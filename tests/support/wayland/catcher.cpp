// An ordinary window that notes the keys it is typed, for compositors where
// no terminal runs: an xdg toplevel, fullscreen, its text kept as xkbcommon
// reads the keys with the keymap the compositor sends. Asked by lines on
// stdin:
//   typed     what it was typed so far (a line break as "\n")
//   focused   "yes" while it has the keyboard, else "no"
//   pointer   "in" while the pointer is over it, else "out" (over a
//             surface above it)
// Prints "ok" once shown.
//   voltrim-wl-catcher
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "client.h"
#include "xdg-shell-client.h"

namespace {

wl_compositor *g_compositor = nullptr;
wl_shm *g_shm = nullptr;
wl_seat *g_seat = nullptr;
xdg_wm_base *g_wm = nullptr;
wl_surface *g_surface = nullptr;
bool g_shown = false, g_focused = false, g_pointed = false;
// The size the compositor last asked for, then the size of the buffer last attached;
// on_surface_configure draws when they differ.
int g_width = 0, g_height = 0, g_shown_width = 0, g_shown_height = 0;
std::string g_typed;
xkb_context *g_xkb = nullptr;
// Null until a keymap has compiled; until then key and modifier events are dropped.
xkb_state *g_state = nullptr;

// Binds what the window needs, and of several seats only the first. The compositor is bound at
// version 4 because wl_surface_damage_buffer came with it. The seat stays at version 1, which its
// keyboard and pointer inherit, so events added later are never sent to their listeners.
void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        g_compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        g_shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g_seat)
        g_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        g_wm = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

// A client that leaves pings unanswered may be treated as hung.
void on_ping(void *, xdg_wm_base *wm, uint32_t serial) { xdg_wm_base_pong(wm, serial); }

// Each keymap arrives as a file descriptor this side must close, on the early return too. The
// mapping outlives the close. A keymap that cannot be mapped or compiled leaves the former state
// in use.
void on_keymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void *text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap *keymap = xkb_keymap_new_from_string(g_xkb, static_cast<const char *>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    if (g_state) xkb_state_unref(g_state);
    g_state = xkb_state_new(keymap);
    // The state keeps its own reference to the keymap.
    xkb_keymap_unref(keymap);
}
void on_enter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) { g_focused = true; }
void on_leave(void *, wl_keyboard *, uint32_t, wl_surface *) { g_focused = false; }
void on_key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !g_state) return;
    char text[16] = {};
    // Wayland sends evdev codes and XKB counts from 8 higher: key 30, the A key, is looked up as
    // 38. A key without text, such as Shift, leaves the buffer empty and adds nothing.
    xkb_state_key_get_utf8(g_state, key + 8, text, sizeof text);
    // Return reads as "\r"; it is kept as a backslash and an n, so the answer to "typed" stays on
    // one line.
    g_typed += std::strcmp(text, "\r") == 0 ? "\\n" : text;
}
void on_modifiers(void *, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                  uint32_t group) {
    // The compositor works out the modifiers and the layout; without this, Shift+a would read as
    // "a". The group goes in as the locked layout, the last argument.
    if (g_state) xkb_state_update_mask(g_state, depressed, latched, locked, 0, 0, group);
}

void on_pointer_enter(void *, wl_pointer *, uint32_t, wl_surface *, wl_fixed_t, wl_fixed_t) { g_pointed = true; }
void on_pointer_leave(void *, wl_pointer *, uint32_t, wl_surface *) { g_pointed = false; }
// Empty but needed: libwayland aborts when an event arrives whose listener entry is null, and a
// version 1 pointer sends motion, button and axis.
void on_motion(void *, wl_pointer *, uint32_t, wl_fixed_t, wl_fixed_t) {}
void on_button(void *, wl_pointer *, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}

// The seat's keyboard and pointer once it has them (the tests plug theirs in
// just before).
void on_capabilities(void *, wl_seat *seat, uint32_t capabilities) {
    // Static because the seat announces its capabilities again at each change; each device is
    // taken once, when it first appears.
    static wl_keyboard *keyboard = nullptr;
    static wl_pointer *pointer = nullptr;
    if (capabilities & WL_SEAT_CAPABILITY_KEYBOARD && !keyboard) {
        // The null entry is for repeat_info, an event newer than the version 1 bound here.
        static const wl_keyboard_listener kKeyboard{on_keymap, on_enter, on_leave, on_key, on_modifiers, nullptr};
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboard, nullptr);
    }
    if (capabilities & WL_SEAT_CAPABILITY_POINTER && !pointer) {
        // The five null entries are likewise for events a version 1 pointer does not send.
        static const wl_pointer_listener kPointer{on_pointer_enter, on_pointer_leave, on_motion, on_button, on_axis,
                                                  nullptr,          nullptr,          nullptr,   nullptr,   nullptr};
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &kPointer, nullptr);
    }
}

// Only records the size; the xdg_surface configure that follows applies it. Zero leaves the choice
// to the client, hence 320 x 240.
void on_toplevel_configure(void *, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
    g_width = width > 0 ? width : 320;
    g_height = height > 0 ? height : 240;
}
void on_toplevel_close(void *, xdg_toplevel *) {}

// Every configure is acknowledged, and before the commit that answers it, but a new buffer is
// drawn only for a new size. The first one draws because the shown size starts at 0 x 0.
void on_surface_configure(void *, xdg_surface *surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    if (g_shown_width == g_width && g_shown_height == g_height) return;
    // Four bytes a pixel: 320 x 240 gives a stride of 1280 and 307200 bytes.
    const int kWidth = g_width, kHeight = g_height, kStride = kWidth * 4, kBytes = kStride * kHeight;
    const int fd = memfd_create("voltrim-wl-catcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, kBytes) != 0) std::exit(1);
    auto *pixels = static_cast<uint32_t *>(mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED) std::exit(1);
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xff204060;
    wl_shm_pool *pool = wl_shm_create_pool(g_shm, fd, kBytes);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kStride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, so the pool, the mapping
    // and the descriptor can all go before the buffer is attached.
    wl_shm_pool_destroy(pool);
    munmap(pixels, kBytes);
    close(fd);
    wl_surface_attach(g_surface, buffer, 0, 0);
    wl_surface_damage_buffer(g_surface, 0, 0, kWidth, kHeight);
    // Attach and damage are pending state until this commit.
    wl_surface_commit(g_surface);
    g_shown_width = kWidth;
    g_shown_height = kHeight;
    g_shown = true;
}

std::string answer(const std::string &line) {
    if (line == "typed") return g_typed;
    if (line == "focused") return g_focused ? "yes" : "no";
    if (line == "pointer") return g_pointed ? "in" : "out";
    return "unknown command: " + line;
}

}  // namespace

int main() {
    wl_display *display = voltrim_client::connect(
        "voltrim-wl-catcher", on_global, [] { return g_compositor && g_shm && g_seat && g_wm; },
        "the compositor lacks a global an xdg window needs");
    g_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!g_xkb) {
        std::fprintf(stderr, "voltrim-wl-catcher: xkbcommon cannot start\n");
        return 1;
    }
    static const xdg_wm_base_listener kWm{on_ping};
    xdg_wm_base_add_listener(g_wm, &kWm, nullptr);
    static const wl_seat_listener kSeat{on_capabilities, nullptr};
    wl_seat_add_listener(g_seat, &kSeat, nullptr);
    g_surface = wl_compositor_create_surface(g_compositor);
    xdg_surface *surface = xdg_wm_base_get_xdg_surface(g_wm, g_surface);
    static const xdg_surface_listener kSurface{on_surface_configure};
    xdg_surface_add_listener(surface, &kSurface, nullptr);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(surface);
    static const xdg_toplevel_listener kToplevel{on_toplevel_configure, on_toplevel_close, nullptr, nullptr};
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_app_id(toplevel, "voltrim-keys");
    xdg_toplevel_set_title(toplevel, "voltrim-keys");
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    // A commit without a buffer asks for the first configure; xdg-shell forbids attaching one
    // before that. The buffer itself follows from on_surface_configure, run by the loop below.
    wl_surface_commit(g_surface);
    while (!g_shown)
        if (wl_display_dispatch(display) < 0) return 1;
    // Makes sure the compositor has processed the commit with the buffer before "ok" is printed.
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;

    // Input not yet ended by a line break, kept between reads.
    std::string pending;
    for (;;) {
        // Requests made by the handlers, such as a pong, must leave before poll sleeps, which it
        // does without a time limit.
        wl_display_flush(display);
        pollfd fds[2]{{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) return 1;
        if (fds[1].revents & POLLIN && wl_display_dispatch(display) < 0) return 1;
        // A closed stdin may report only POLLHUP; letting it through makes read return 0, which
        // ends the program normally.
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return 0;
        pending.append(buffer, static_cast<size_t>(n));
        // One read may hold several commands or part of one: "typed\nfoc" answers the first and
        // keeps "foc" for the next read.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            // What the compositor has sent by now counts.
            if (wl_display_roundtrip(display) < 0) return 1;
            // endl flushes, so an asker waiting on a pipe gets the answer at once.
            std::cout << answer(pending.substr(0, nl)) << std::endl;
        }
    }
}
