/*
 * Connects to a Wayland compositor and binds the globals the driver works with. `open` sets the
 * registry listener and makes two round trips: the first brings the globals, which `on_global`
 * binds and stores, the second brings those objects' first events, which the listeners write into
 * `outputs` and `seat_capabilities`. The listeners get the connection's address as their data, so
 * a Connection must stay where it was made. Outputs that come or go later take the same path when
 * the display's events are dispatched, and are reported through the `on_` callbacks that are set.
 */
#include "connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-client.h"
#include "layer-shell-client.h"
#include "viewporter-client.h"
#include "xdg-shell-client.h"

namespace plat::wayland {

namespace {

// What the driver speaks of each interface: damage_buffer needs
// wl_compositor 4, the seat's release requests 3, the output's scale 2.
// wl_output 4 says the output's name (sway 1.7 offers 4); layer-shell 1 and
// xdg_wm_base 1 have all the menus' popups need.
constexpr uint32_t kCompositor = 4, kSeat = 5, kOutput = 4, kLayerShell = 1, kWmBase = 1;

// Asking for a version above the offered one is a protocol error that ends the connection, hence
// the lower of the two: a seat offered at 9 is bound at 5, one offered at 3 stays at 3.
template <typename T>
T *bind(wl_registry *registry, uint32_t name, const wl_interface *interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Searches by proxy, so no listener holds the address of an element while `outputs` changes. Null
// once the output has been taken out, which the callers must allow for.
Connection::Output *output_of(void *data, wl_output *output) {
    for (Connection::Output &o : static_cast<Connection *>(data)->outputs)
        if (o.output == output) return &o;
    return nullptr;
}
void on_output_geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *,
                        int32_t) {}
void on_output_mode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) {}
// The compositor sends this after a group of changes, so the callback sees the new scale and name
// together.
void on_output_done(void *data, wl_output *output) {
    auto *c = static_cast<Connection *>(data);
    if (auto *o = output_of(data, output); o && c->on_output_ready) c->on_output_ready(*o);
}
// A factor of 0 or less is stored as 1, so `scale` is at least 1 whatever arrives.
void on_output_scale(void *data, wl_output *output, int32_t factor) {
    if (auto *o = output_of(data, output)) o->scale = std::max(1, static_cast<int>(factor));
}
void on_output_name(void *data, wl_output *output, const char *name) {
    if (auto *o = output_of(data, output)) o->name = name;
}
void on_output_description(void *, wl_output *, const char *) {}
void on_seat_capabilities(void *data, wl_seat *, uint32_t capabilities) {
    auto *c = static_cast<Connection *>(data);
    // Kept as well as reported: the first event comes during `open`, before the caller has a
    // connection to set a callback on.
    c->seat_capabilities = capabilities;
    if (c->on_seat_capabilities) c->on_seat_capabilities(capabilities);
}
void on_seat_name(void *, wl_seat *, const char *) {}
const wl_seat_listener kSeatListener{on_seat_capabilities, on_seat_name};

// Released where the compositor knows the request (wl_output 3 on).
void drop_output(wl_output *output) {
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(output);
    else wl_output_destroy(output);
}

// A client that leaves a ping unanswered may be treated as hung.
void on_ping(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener{on_ping};

const wl_output_listener kOutputListener{on_output_geometry, on_output_mode, on_output_done,
                                         on_output_scale,    on_output_name, on_output_description};

}  // namespace

void Connection::on_global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    auto *c = static_cast<Connection *>(data);
    const std::string_view i = interface;
    if (i == wl_compositor_interface.name) {
        c->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositor);
    } else if (i == wl_shm_interface.name) {
        c->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && !c->seat) {
        // The first seat offered is the one used; later ones are left unbound.
        c->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeat);
        wl_seat_add_listener(c->seat, &kSeatListener, c);
    } else if (i == wl_output_interface.name) {
        auto *output = bind<wl_output>(registry, name, &wl_output_interface, version, kOutput);
        // The empty name and scale 1 hold until events replace them; below wl_output 4 no name
        // ever comes. The global's number is kept because a removal tells nothing else.
        c->outputs.push_back({output, name, "", 1});
        wl_output_add_listener(output, &kOutputListener, c);
    } else if (i == zwlr_layer_shell_v1_interface.name) {
        c->layer_shell =
            bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShell);
    } else if (i == wp_viewporter_interface.name) {
        c->viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (i == wp_fractional_scale_manager_v1_interface.name) {
        c->fractional =
            bind<wp_fractional_scale_manager_v1>(registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (i == xdg_wm_base_interface.name) {
        c->wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBase);
        xdg_wm_base_add_listener(c->wm_base, &kWmBaseListener, c);
    }
}

void Connection::on_global_remove(void *data, wl_registry *, uint32_t name) {
    auto *c = static_cast<Connection *>(data);
    const auto gone =
        std::find_if(c->outputs.begin(), c->outputs.end(), [&](const Output &o) { return o.global == name; });
    // The number may belong to a global of another kind, whose removal is ignored here.
    if (gone == c->outputs.end()) return;
    wl_output *output = gone->output;
    // Taken out first, so the callback already sees `outputs` without it; the proxy is released
    // only afterwards, so it is still valid while the callback runs.
    c->outputs.erase(gone);
    if (c->on_output_removed) c->on_output_removed(output);
    drop_output(output);
}

std::unique_ptr<Connection> Connection::open(const std::string &display_name, std::string &error,
                                             WaylandRefusal &refusal) {
    std::string name = display_name;
    if (name.empty()) {
        const char *env = std::getenv("WAYLAND_DISPLAY");
        if (!env || !*env) {
            refusal = WaylandRefusal::NoCompositor;
            error = "cannot connect to a Wayland compositor: WAYLAND_DISPLAY is not set";
            return nullptr;
        }
        name = env;
    }
    wl_display *display = wl_display_connect(name.c_str());
    if (!display) {
        refusal = WaylandRefusal::NoCompositor;
        error = "cannot connect to the Wayland compositor at WAYLAND_DISPLAY=" + name + ": " + std::strerror(errno);
        return nullptr;
    }
    // From here on the connection owns the display, so each early return below also disconnects
    // it.
    std::unique_ptr<Connection> c(new Connection(display, "WAYLAND_DISPLAY=" + name));
    // Static because libwayland keeps the listener's address and makes no copy.
    static const wl_registry_listener kListener{on_global, on_global_remove};
    c->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(c->registry_, &kListener, c.get());
    // The globals, then what the bound ones say at once (the output's scale).
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        refusal = WaylandRefusal::Other;
        error = "the Wayland compositor at " + c->name_ + " closed the connection while it was being set up";
        return nullptr;
    }
    // These two and the layer shell are required. The seat, viewporter, fractional scale and
    // wm_base may stay null, so their users must check.
    const char *missing = !c->compositor ? "wl_compositor" : !c->shm ? "wl_shm" : nullptr;
    if (missing) {
        refusal = WaylandRefusal::Other;
        error = "the Wayland compositor at " + c->name_ + " offers no " + missing;
        return nullptr;
    }
    // Has a refusal of its own, so the caller can tell this case from a failed setup.
    if (!c->layer_shell) {
        refusal = WaylandRefusal::NoLayerShell;
        error = "the Wayland compositor at " + c->name_ + " offers no layer-shell (zwlr_layer_shell_v1)";
        return nullptr;
    }
    return c;
}

// The proxies go before the display they belong to, and the optional ones may be null.
Connection::~Connection() {
    if (wm_base) xdg_wm_base_destroy(wm_base);
    if (fractional) wp_fractional_scale_manager_v1_destroy(fractional);
    if (viewporter) wp_viewporter_destroy(viewporter);
    if (layer_shell) zwlr_layer_shell_v1_destroy(layer_shell);
    for (const Output &o : outputs) drop_output(o.output);
    if (seat) wl_seat_destroy(seat);
    if (shm) wl_shm_destroy(shm);
    if (compositor) wl_compositor_destroy(compositor);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

int Connection::fd() const { return wl_display_get_fd(display_); }

// The result points into `outputs`: do not keep it while events are dispatched, since a removal
// may erase it.
const Connection::Output *Connection::output_named(const std::string &name) const {
    for (const Output &o : outputs)
        if (o.name == name) return &o;
    return nullptr;
}

// Outputs without a name are left out: "A", "" and "B" give "A, B".
std::string Connection::output_names() const {
    std::string out;
    for (const Output &o : outputs)
        if (!o.name.empty()) out += (out.empty() ? "" : ", ") + o.name;
    return out.empty() ? "none with a name" : out;
}

}  // namespace plat::wayland
