// A panel along the top of the output: a layer surface on the top layer
// that reserves its height (an exclusive zone), as waybar does.
//   voltrim-wl-panel HEIGHT   (prints "ok" once it is shown; runs until killed)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "layer-shell-client.h"

namespace {

// Shows a single-colour bar on a layer surface and keeps it up by dispatching events until the
// connection fails or the compositor closes it. The requests in main lead to on_configure, which
// runs inside wl_display_dispatch once the compositor has chosen a width, and draws there. The
// listeners are registered with null user data, so the callbacks and main share these globals
// instead. g_height has to be set before the first configure, and g_shown tells main that a buffer
// has been committed.
wl_compositor *g_compositor = nullptr;
wl_shm *g_shm = nullptr;
zwlr_layer_shell_v1 *g_shell = nullptr;
wl_surface *g_surface = nullptr;
int g_height = 0;
bool g_shown = false;

void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        g_compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        g_shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        g_shell =
            static_cast<zwlr_layer_shell_v1 *>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
}
void on_global_remove(void *, wl_registry *, uint32_t) {}

void on_configure(void *, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t width, uint32_t) {
    // The protocol wants the configure acknowledged before the commit that answers it.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    // XRGB8888 takes four bytes a pixel: a width of 1920 and a height of 30 give a stride of 7680
    // and 230400 bytes.
    const int w = static_cast<int>(width), stride = w * 4, bytes = stride * g_height;
    const int fd = memfd_create("voltrim-wl-panel", MFD_CLOEXEC);
    // A new memfd has length zero, and writing to a mapping beyond the file's end raises SIGBUS,
    // so it is sized first.
    if (fd < 0 || ftruncate(fd, bytes) != 0) std::exit(1);
    auto *pixels = static_cast<uint32_t *>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    for (int i = 0; i < w * g_height; ++i) pixels[i] = 0xFF2060A0;
    wl_shm_pool *pool = wl_shm_create_pool(g_shm, fd, bytes);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, w, g_height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(g_surface, buffer, 0, 0);
    wl_surface_damage_buffer(g_surface, 0, 0, w, g_height);
    wl_surface_commit(g_surface);
    g_shown = true;
}
void on_closed(void *, zwlr_layer_surface_v1 *) { std::exit(0); }

}  // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is not a number, so that, a negative height and a wrong argument
    // count all end at the usage message.
    g_height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (g_height <= 0) {
        std::fprintf(stderr, "usage: voltrim-wl-panel HEIGHT\n");
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) return 1;
    static const wl_registry_listener kListener{on_global, on_global_remove};
    wl_registry_add_listener(wl_display_get_registry(display), &kListener, nullptr);
    // The registry announces its globals before the reply to this roundtrip, so on_global has run
    // for them when it returns.
    wl_display_roundtrip(display);
    if (!g_compositor || !g_shm || !g_shell) return 1;
    g_surface = wl_compositor_create_surface(g_compositor);
    zwlr_layer_surface_v1 *layer =
        zwlr_layer_shell_v1_get_layer_surface(g_shell, g_surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "panel");
    static const zwlr_layer_surface_v1_listener kLayer{on_configure, on_closed};
    zwlr_layer_surface_v1_add_listener(layer, &kLayer, nullptr);
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Width 0 leaves the width to the compositor, which the protocol allows only with both the
    // left and right anchors set.
    zwlr_layer_surface_v1_set_size(layer, 0, static_cast<uint32_t>(g_height));
    zwlr_layer_surface_v1_set_exclusive_zone(layer, g_height);
    // This first commit carries no buffer: it asks for the configure, and attaching one earlier is
    // a protocol error.
    wl_surface_commit(g_surface);
    while (!g_shown && wl_display_dispatch(display) >= 0) {
    }
    // on_configure only queued its requests. The roundtrip sends them and waits until they are
    // handled, so "ok" is not printed too early.
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
