// A menu is an xdg_popup of the layer surface it was opened from, placed by
// a positioner where the program asked for it, slid or flipped back onto the
// output if the compositor finds it would leave it, and given the seat's
// grab with the serial of the tap that opened it. The compositor then stacks
// it above its parent, sends it the keys and the taps on our surfaces, and
// dismisses it when the user taps another client's: the menu hears that as a
// close, as it hears a tap outside.
#include <wayland-client.h>

#include <algorithm>

#include "layer-shell-client.h"
#include "wayland_driver_impl.h"
#include "xdg-shell-client.h"

namespace plat::wayland {

namespace {

void on_shell_configure(void *data, xdg_surface *, uint32_t serial) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).menu_configured(w, serial);
}
const xdg_surface_listener kShellListener{on_shell_configure};

void on_menu_configure(void *data, xdg_popup *, int32_t x, int32_t y, int32_t, int32_t) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).menu_placed(w, {x, y});
}
void on_menu_done(void *data, xdg_popup *) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).menu_dismissed(w);
}
void on_menu_repositioned(void *, xdg_popup *, uint32_t) {}
const xdg_popup_listener kMenuListener{on_menu_configure, on_menu_done, on_menu_repositioned};

}  // namespace

bool WaylandDriver::map_as_menu(NativeWindow &w) {
    NativeWindow *parent = pressed_window_ ? find(pressed_window_) : nullptr;
    if (!connection_->wm_base || !parent || !parent->layer || !parent->configured) return false;
    w.parent = parent->id;
    // Before the grab, which would keep the keyboard where it is.
    place(*parent);
    wl_surface_commit(parent->surface);
    w.surface = wl_compositor_create_surface(connection_->compositor);
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy *>(w.surface), this);
    follow_fraction(w);
    w.shell = xdg_wm_base_get_xdg_surface(connection_->wm_base, w.surface);
    xdg_surface_add_listener(w.shell, &kShellListener, &w);
    xdg_positioner *at = xdg_wm_base_create_positioner(connection_->wm_base);
    xdg_positioner_set_size(at, std::max(1, w.rect.width()), std::max(1, w.rect.height()));
    // The point of the parent where the menu's corner goes, as the program
    // placed it on the screen.
    xdg_positioner_set_anchor_rect(at, w.rect.left - parent->rect.left, w.rect.top - parent->rect.top, 1, 1);
    xdg_positioner_set_anchor(at, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(at, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        at, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    w.menu = xdg_surface_get_popup(w.shell, nullptr, at);
    xdg_positioner_destroy(at);
    xdg_popup_add_listener(w.menu, &kMenuListener, &w);
    zwlr_layer_surface_v1_get_popup(parent->layer, w.menu);
    if (press_known_) xdg_popup_grab(w.menu, connection_->seat, press_serial_);
    w.on_overlay = parent->on_overlay;
    w.configured = false;
    w.mapped_at = next_map_++;
    wl_surface_commit(w.surface);
    return true;
}

void WaylandDriver::menu_configured(NativeWindow &w, uint32_t serial) {
    xdg_surface_ack_configure(w.shell, serial);
    if (w.configured) return;
    w.configured = true;
    draw(w);
}

void WaylandDriver::unmap_menu(NativeWindow &w) {
    xdg_popup_destroy(w.menu);
    xdg_surface_destroy(w.shell);
    w.menu = nullptr;
    w.shell = nullptr;
    w.parent = 0;
}

// Where the compositor put it, relative to its parent: the program's
// coordinates of it follow, so that taps on other windows of ours land
// where they are.
void WaylandDriver::menu_placed(NativeWindow &w, Point at) {
    const NativeWindow *parent = find(w.parent);
    if (!parent) return;
    w.rect = Rect::of({parent->rect.left + at.x, parent->rect.top + at.y}, {w.rect.width(), w.rect.height()});
}

void WaylandDriver::menu_dismissed(NativeWindow &w) {
    Event e;
    e.kind = Event::Kind::Close;
    e.window = w.id;
    pending_.push_back(e);
}

}  // namespace plat::wayland
