// The connection to the compositor and the globals the driver binds, each at
// the highest version both sides know (and sway 1.7 offers).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wayland/wayland_driver.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;

namespace plat::wayland {

class Connection {
public:
    struct Output {
        wl_output *output = nullptr;
        uint32_t global = 0;  // its name in the registry
        std::string name;     // from wl_output 4 on
        int scale = 1;
    };
    // `name` empty: $WAYLAND_DISPLAY. Nothing, with `error` and `refusal`
    // set, when no compositor answers or it lacks what the driver needs.
    static std::unique_ptr<Connection> open(const std::string &name, std::string &error, WaylandRefusal &refusal);
    // The output named so, or null; a list of the names for a message.
    const Output *output_named(const std::string &name) const;
    std::string output_names() const;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    wl_display *display() const { return display_; }
    // As the message of a failure names it: "WAYLAND_DISPLAY=wayland-1".
    const std::string &name() const { return name_; }
    int fd() const;

    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    wl_seat *seat = nullptr;
    // What the seat has (pointer, keyboard, touch), as it said last; it says
    // so once bound, before the driver is there to hear it.
    uint32_t seat_capabilities = 0;
    std::function<void(uint32_t)> on_seat_capabilities;
    std::vector<Output> outputs;  // as the compositor announced them
    // An output the compositor took away, told before its proxy goes; one
    // it added, told once it has said all about itself.
    std::function<void(wl_output *)> on_output_removed;
    std::function<void(const Output &)> on_output_ready;
    zwlr_layer_shell_v1 *layer_shell = nullptr;
    xdg_wm_base *wm_base = nullptr;  // for the menus' popups
    // Both, or the gauge is drawn at a whole scale.
    wp_viewporter *viewporter = nullptr;
    wp_fractional_scale_manager_v1 *fractional = nullptr;

private:
    Connection(wl_display *display, std::string name) : display_(display), name_(std::move(name)) {}
    static void on_global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    static void on_global_remove(void *data, wl_registry *registry, uint32_t name);

    wl_display *display_;
    std::string name_;
    wl_registry *registry_ = nullptr;
};

}  // namespace plat::wayland
