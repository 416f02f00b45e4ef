#include "wayland/wayland_driver.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "crt/wstr.h"
#include "layer-shell-client.h"
#include "wayland_driver_impl.h"

namespace plat {

std::unique_ptr<Driver> make_wayland_driver(const std::string &display_name, std::string &error,
                                            WaylandRefusal &refusal, int scale, const std::string &output) {
    refusal = WaylandRefusal::None;
    auto connection = wayland::Connection::open(display_name, error, refusal);
    if (!connection) return nullptr;
    const wayland::Connection::Output *chosen = nullptr;
    if (!output.empty() && !(chosen = connection->output_named(output))) {
        refusal = WaylandRefusal::NoSuchOutput;
        error = "VOLTRIM_OUTPUT=" + output + ": the compositor at " + connection->name() +
                " has no output of that name (it has " + connection->output_names() + ")";
        return nullptr;
    }
    auto signals = SignalPipe::open(error);
    if (!signals) {
        refusal = WaylandRefusal::Other;
        error = connection->name() + ": " + error;
        return nullptr;
    }
    auto driver = std::make_unique<wayland::WaylandDriver>(std::move(connection), std::move(signals), scale,
                                                           chosen ? chosen->output : nullptr, output);
    if (!driver->start(error)) {
        refusal = WaylandRefusal::Other;
        return nullptr;
    }
    return driver;
}

}  // namespace plat

namespace plat::wayland {

namespace {

void on_layer_configure(void *data, zwlr_layer_surface_v1 *, uint32_t serial, uint32_t, uint32_t) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).layer_configured(w, serial);
}

void on_layer_closed(void *data, zwlr_layer_surface_v1 *) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).layer_closed(w);
}

const zwlr_layer_surface_v1_listener kLayerListener{on_layer_configure, on_layer_closed};

}  // namespace

WaylandDriver &driver_of(const NativeWindow &w) {
    return *static_cast<WaylandDriver *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(w.surface)));
}

WaylandDriver::WaylandDriver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
                             wl_output *output, std::string output_name)
    : connection_(std::move(connection)),
      signals_(std::move(signals)),
      output_(output),
      output_name_(std::move(output_name)),
      auto_scale_(scale == kAutoScale),
      registry_(std::getenv("XDG_RUNTIME_DIR"), true) {
    if (!registry_.problem().empty())
        std::fprintf(stderr,
                     "voltrim: %s: no registry of the session's windows (%s): other programs' windows are "
                     "not found and a second copy is not stopped\n",
                     connection_->name().c_str(), registry_.problem().c_str());
    // Without a chosen output, the first one's scale: the compositor's
    // choice is not known until a surface is on it.
    int output_scale = 1;
    for (const Connection::Output &o : connection_->outputs)
        if (o.output == output_ || (!output_ && &o == &connection_->outputs.front())) output_scale = o.scale;
    scale_ = std::clamp(scale == kAutoScale ? output_scale : scale, 1, kMaxScale);
}

WaylandDriver::~WaylandDriver() {
    // unmap() takes a window's menus before the window.
    for (auto &[id, w] : windows_) unmap(*w);
    windows_.clear();
    if (area_.layer) zwlr_layer_surface_v1_destroy(area_.layer);
    if (area_.surface) wl_surface_destroy(area_.surface);
    if (pointer_) wl_pointer_release(pointer_);
    if (keyboard_) wl_keyboard_release(keyboard_);
    if (touch_) wl_touch_release(touch_);
    wl_display_flush(connection_->display());
}

NativeWindow *WaylandDriver::find(NativeId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

NativeId WaylandDriver::create_window(const NativeWindowDesc &desc) {
    // A second copy of a program fails here, before it touches anything.
    if (!registry_.claim(desc.class_name)) return 0;
    auto w = std::make_unique<NativeWindow>();
    w->entry = registry_.enter(desc.class_name, desc.title);
    w->id = next_id_++;
    w->rect = desc.rect;
    w->topmost = desc.topmost;
    w->takes_focus = desc.takes_focus;
    w->device_pixels = desc.device_pixels;
    w->made_at120 = scale120();
    w->popup = desc.popup;
    w->class_name = desc.class_name;
    w->title = desc.title;
    const NativeId id = w->id;
    windows_[id] = std::move(w);
    stack_.push_back(id);
    place_in_stack(id, desc.topmost ? ZPlace::TopMost : ZPlace::Top);
    return id;
}

void WaylandDriver::destroy_window(NativeId id) {
    NativeWindow *w = find(id);
    if (!w) return;
    if (grab_ == id) release_pointer();
    unmap(*w);
    w->entry.reset();
    registry_.release(w->class_name);
    std::erase_if(pending_, [id](const Event &e) { return e.window == id; });
    std::erase(stack_, id);
    windows_.erase(id);
}

bool WaylandDriver::on_screen(const NativeWindow &w) const { return w.visible && !(w.entry && w.entry->hidden()); }

// A menu or box of the layer is mapped at the next wait, not at once: a
// menu is shown before it grabs the pointer, and only then is it known to
// be a popup of the window tapped.
void WaylandDriver::follow_visibility(NativeWindow &w) {
    const bool want = on_screen(w);
    if (want && !w.surface && !w.popup) map(w);
    else if (!want && w.surface) unmap(w);
}

// A menu is mapped only as its grab begins: one whose popup went closes.
void WaylandDriver::map_shown() {
    for (auto &[id, w] : windows_)
        if (!w->surface && on_screen(*w) && id != grab_) map(*w);
    if (!area_.surface) make_area_surface();
}

void WaylandDriver::show_window(NativeId id, bool visible) {
    NativeWindow *w = find(id);
    if (!w || w->visible == visible) return;
    const Rect was = w->rect;
    w->visible = visible;
    follow_visibility(*w);
    if (!visible) expose_under(*w, was);
    keep_order();
}

// A layer surface is mapped by its first buffer after the first configure;
// unmapping it returns it to before that, so hiding destroys it and showing
// makes it again.
void WaylandDriver::map(NativeWindow &w) {
    w.surface = wl_compositor_create_surface(connection_->compositor);
    wl_proxy_set_user_data(reinterpret_cast<wl_proxy *>(w.surface), this);
    w.on_overlay = w.topmost;
    const uint32_t layer = w.on_overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP;
    const std::string name = utf8_from_utf16(w.class_name);
    follow_outputs(w.surface);
    follow_fraction(w);
    w.layer = zwlr_layer_shell_v1_get_layer_surface(connection_->layer_shell, w.surface, output_, layer, name.c_str());
    zwlr_layer_surface_v1_add_listener(w.layer, &kLayerListener, &w);
    w.configured = false;
    w.mapped_at = next_map_++;
    place(w);
    wl_surface_commit(w.surface);
}

void WaylandDriver::unmap(NativeWindow &w) {
    if (!w.surface) return;
    input_.forget(w.id);
    if (key_window_ == w.id) key_window_ = 0;
    if (pressed_window_ == w.id) pressed_window_ = 0;
    if (pointer_surface_ == w.surface) pointer_surface_ = nullptr;
    // A popup goes before the surface it is a popup of.
    for (auto &[id, other] : windows_)
        if (other->menu && other->parent == w.id) unmap(*other);
    if (w.frame) wl_callback_destroy(w.frame);
    w.frame = nullptr;
    drop_fraction(w);
    if (w.menu) {
        unmap_menu(w);
    } else {
        zwlr_layer_surface_v1_destroy(w.layer);
        w.layer = nullptr;
    }
    wl_surface_destroy(w.surface);
    w.surface = nullptr;
    w.configured = false;
    // A surface made again shows the whole of its pixels.
    w.dirty = Rect::of({0, 0}, w.pixels_size);
}

// Anchored to the nearer side of the usable area, so that a panel coming or
// going leaves the gauge in its corner until the program moves it.
void WaylandDriver::place(NativeWindow &w) {
    if (w.menu) return;  // placed by its positioner
    const Size screen = area_.size;
    const bool right = screen.width - w.rect.right < w.rect.left;
    uint32_t anchor = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
    anchor |= right ? ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT : ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
    zwlr_layer_surface_v1_set_anchor(w.layer, anchor);
    zwlr_layer_surface_v1_set_size(w.layer, static_cast<uint32_t>(std::max(1, w.rect.width())),
                                   static_cast<uint32_t>(std::max(1, w.rect.height())));
    zwlr_layer_surface_v1_set_margin(w.layer, w.rect.top, right ? screen.width - w.rect.right : 0, 0,
                                     right ? 0 : w.rect.left);
    zwlr_layer_surface_v1_set_exclusive_zone(w.layer, 0);
    // Only the layer's menus and boxes take the keyboard: a program's own
    // window that would (the stand-in indicator) would keep it from every
    // other client while it is shown.
    // A menu's popup grab keeps the keys where they were under wlroots:
    // the window it is a popup of takes them while it is open.
    const NativeWindow *menu = grab_ ? find(grab_) : nullptr;
    const bool keys = (w.takes_focus && w.popup) || grab_ == w.id || (menu && menu->parent == w.id);
    zwlr_layer_surface_v1_set_keyboard_interactivity(w.layer, keys ? 1 : 0);
}

// Sway configures every layer surface of an output whenever one commits a
// change; answering each with a commit would go round for ever, so a later
// configure is only acknowledged, with the next frame.
void WaylandDriver::layer_configured(NativeWindow &w, uint32_t serial) {
    zwlr_layer_surface_v1_ack_configure(w.layer, serial);
    if (w.configured) return;
    w.configured = true;
    // No pixels yet: the ack goes with the commit of the first frame, as a
    // commit of the ack alone would map nothing.
    draw(w);
}

// The compositor took it away (its output went, or it wanted the room):
// the window is still the program's, so it is made again at the next wait,
// once the rest of what the compositor said (an output's removal) is heard.
void WaylandDriver::layer_closed(NativeWindow &w) { unmap(w); }

void WaylandDriver::move_window(NativeId id, const Rect &rect) {
    NativeWindow *w = find(id);
    if (!w) return;
    const Rect was = w->rect;
    w->rect = rect;
    if (!w->surface || w->menu) return;
    place(*w);
    wl_surface_commit(w->surface);
    expose_under(*w, was);
    keep_order();
}

// A menu just shown becomes a popup of the window tapped, with the seat's
// grab; one that cannot (nothing of ours was tapped) stays a layer surface
// that takes the keyboard.
void WaylandDriver::grab_pointer(NativeId id) {
    NativeWindow *w = find(id);
    if (!w) return;
    grab_ = id;
    if (!w->surface && on_screen(*w) && map_as_menu(*w)) return;
    if (!w->surface) map(*w);
    place(*w);
    wl_surface_commit(w->surface);
}

void WaylandDriver::release_pointer() {
    if (!grab_) return;
    const NativeId id = grab_;
    grab_ = 0;
    NativeWindow *w = find(id);
    if (!w || !w->surface) return;
    // A popup's grab ends with it; the keys go back from its parent.
    if (w->menu) w = find(w->parent);
    if (!w || !w->surface) return;
    place(*w);
    wl_surface_commit(w->surface);
}

Millis WaylandDriver::now() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

}  // namespace plat::wayland
