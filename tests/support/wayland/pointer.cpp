// The tests' pointer: a zwlr_virtual_pointer_v1 plugged into the headless
// seat for as long as this runs, or KWin's fake input where that is what the
// compositor offers; moved and clicked by lines on stdin:
//   click X Y   move there, press and release button 1
//   down X Y    move there and press;  up X Y   move there and release
//   tap X Y     a finger down and up there (fake input only)
// Each line is answered with "ok" once the compositor has handled it.
//   voltrim-wl-pointer WIDTH HEIGHT   (the layout's size, for absolute moves)
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "client.h"
#include "fake-input-client.h"
#include "virtual-pointer-client.h"

namespace {

wl_seat *g_seat = nullptr;
zwlr_virtual_pointer_manager_v1 *g_manager = nullptr;
org_kde_kwin_fake_input *g_fake = nullptr;

void on_global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g_seat)
        g_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        g_manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    // Absolute motion came with its third version.
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        g_fake = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3));
}

// What a line asks of KWin's fake input, which places in the layout's own
// coordinates and needs no frames.
void fake(const std::string &what, uint32_t x, uint32_t y) {
    const wl_fixed_t fx = wl_fixed_from_int(static_cast<int>(x)), fy = wl_fixed_from_int(static_cast<int>(y));
    if (what == "tap") {
        org_kde_kwin_fake_input_touch_down(g_fake, 0, fx, fy);
        org_kde_kwin_fake_input_touch_frame(g_fake);
        org_kde_kwin_fake_input_touch_up(g_fake, 0);
        org_kde_kwin_fake_input_touch_frame(g_fake);
        return;
    }
    org_kde_kwin_fake_input_pointer_motion_absolute(g_fake, fx, fy);
    if (what == "down" || what == "click") org_kde_kwin_fake_input_button(g_fake, BTN_LEFT, 1);
    if (what == "up" || what == "click") org_kde_kwin_fake_input_button(g_fake, BTN_LEFT, 0);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: voltrim-wl-pointer WIDTH HEIGHT\n");
        return 2;
    }
    const auto width = static_cast<uint32_t>(std::atoi(argv[1])), height = static_cast<uint32_t>(std::atoi(argv[2]));
    wl_display *display = voltrim_client::connect(
        "voltrim-wl-pointer", on_global, [] { return g_manager || g_fake; },
        "the compositor offers neither zwlr_virtual_pointer_manager_v1 nor org_kde_kwin_fake_input");
    zwlr_virtual_pointer_v1 *pointer =
        g_manager ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_manager, g_seat) : nullptr;
    if (!pointer) org_kde_kwin_fake_input_authenticate(g_fake, "voltrim tests", "pointing for the tests");
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;

    uint32_t time = 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string what;
        uint32_t x = 0, y = 0;
        words >> what >> x >> y;
        if (!pointer) {
            fake(what, x, y);
            if (wl_display_roundtrip(display) < 0) return 1;
            std::cout << "ok" << std::endl;
            continue;
        }
        if (what == "tap") {
            std::cout << "no touch without fake input" << std::endl;
            continue;
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, time++, x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        for (const bool press : {true, false}) {
            if ((what == "down" && !press) || (what == "up" && press) || what == "move") continue;
            zwlr_virtual_pointer_v1_button(pointer, time++, BTN_LEFT,
                                           press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
