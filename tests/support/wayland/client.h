// What the tests' own Wayland clients share: the connection, with the
// globals `on_global` binds, waited on until `ready` says all it needs are
// there (a compositor may add its seat a moment after it serves clients).
// Ends the program, naming `program` and what it `lacks`, when they do not
// come.
#pragma once

#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>

namespace voltrim_client {

using Global = void (*)(void *, wl_registry *, uint32_t, const char *, uint32_t);

inline void on_global_remove(void *, wl_registry *, uint32_t) {}

template <typename Ready>
wl_display *connect(const char *program, Global on_global, Ready &&ready, const char *lacks) {
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no compositor at WAYLAND_DISPLAY\n", program);
        std::exit(1);
    }
    static wl_registry_listener listener;
    listener = {on_global, on_global_remove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, nullptr);
    for (int tries = 0; tries < 2000 && wl_display_roundtrip(display) >= 0 && !ready(); ++tries) usleep(10000);
    if (!ready()) {
        std::fprintf(stderr, "%s: %s\n", program, lacks);
        std::exit(1);
    }
    return display;
}

}  // namespace voltrim_client
