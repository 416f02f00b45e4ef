// Another program's window under Wayland, for the contract's cases: an
// ordinary window of the layer's Wayland driver in the session's registry,
// in one colour, until the compositor goes or a signal ends it.
//   voltrim-wl-window CLASS TITLE LEFT TOP RIGHT BOTTOM RRGGBB
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crt/wstr.h"
#include "wayland/wayland_driver.h"

int main(int argc, char **argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: voltrim-wl-window CLASS TITLE LEFT TOP RIGHT BOTTOM RRGGBB\n");
        return 2;
    }
    std::string error;
    plat::WaylandRefusal refusal = plat::WaylandRefusal::None;
    auto driver = plat::make_wayland_driver("", error, refusal, 1);
    if (!driver) {
        std::fprintf(stderr, "voltrim-wl-window: %s\n", error.c_str());
        return 1;
    }
    const plat::Rect rect{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    const plat::NativeId id =
        driver->create_window({plat::utf16_from_utf8(argv[1]), plat::utf16_from_utf8(argv[2]), rect, false});
    if (!id) return 1;
    const plat::Surface pixels(rect.width(), rect.height(), false,
                               static_cast<plat::Pixel>(std::strtoul(argv[7], nullptr, 16)));
    driver->present(id, pixels, pixels.bounds());
    driver->show_window(id, true);
    plat::Event e;
    while (!driver->wait_event(plat::kForever, e) || e.kind != plat::Event::Kind::Close) {
    }
    return 0;
}
