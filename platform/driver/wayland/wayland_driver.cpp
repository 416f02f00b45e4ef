#include "wayland/wayland_driver.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "crt/wstr.h"
#include "layer-shell-client.h"
#include "viewporter-client.h"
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
                                                           chosen ? chosen->output : nullptr);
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
    auto *w = static_cast<NativeWindow *>(data);
    auto *driver = static_cast<WaylandDriver *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(w->surface)));
    driver->layer_configured(*w, serial);
}

void on_layer_closed(void *data, zwlr_layer_surface_v1 *) {
    auto *w = static_cast<NativeWindow *>(data);
    auto *driver = static_cast<WaylandDriver *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(w->surface)));
    driver->layer_closed(*w);
}

const zwlr_layer_surface_v1_listener kLayerListener{on_layer_configure, on_layer_closed};

}  // namespace

WaylandDriver::WaylandDriver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
                             wl_output *output)
    : connection_(std::move(connection)),
      signals_(std::move(signals)),
      output_(output),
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
    for (auto &[id, w] : windows_) unmap(*w);
    windows_.clear();
    if (catcher_.viewport) wp_viewport_destroy(catcher_.viewport);
    if (catcher_.layer) zwlr_layer_surface_v1_destroy(catcher_.layer);
    if (catcher_.surface) wl_surface_destroy(catcher_.surface);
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

void WaylandDriver::follow_visibility(NativeWindow &w) {
    const bool want = on_screen(w);
    if (want && !w.surface) map(w);
    else if (!want && w.surface) unmap(w);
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
    zwlr_layer_surface_v1_destroy(w.layer);
    wl_surface_destroy(w.surface);
    w.layer = nullptr;
    w.surface = nullptr;
    w.configured = false;
    w.drawn_pending = false;
}

// Anchored to the nearer side of the usable area, so that a panel coming or
// going leaves the gauge in its corner until the program moves it.
void WaylandDriver::place(NativeWindow &w) {
    const Size screen = catcher_.size;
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
    const bool keys = (w.takes_focus && w.popup) || grab_ == w.id;
    zwlr_layer_surface_v1_set_keyboard_interactivity(w.layer, keys ? 1 : 0);
}

// Sway configures every layer surface of an output whenever one commits a
// change; answering each with a commit would go round for ever, so a later
// configure is only acknowledged, with the next frame.
void WaylandDriver::layer_configured(NativeWindow &w, uint32_t serial) {
    zwlr_layer_surface_v1_ack_configure(w.layer, serial);
    if (w.configured) return;
    w.configured = true;
    draw(w);
    // No pixels yet: the commit of the ack alone maps nothing.
    if (w.pixels.empty()) wl_surface_commit(w.surface);
}

void WaylandDriver::layer_closed(NativeWindow &w) {
    // The compositor took it away (its output went): the program's window
    // is closed, as a window manager would close it.
    Event e;
    e.kind = Event::Kind::Close;
    e.window = w.id;
    pending_.push_back(e);
}

void WaylandDriver::move_window(NativeId id, const Rect &rect) {
    NativeWindow *w = find(id);
    if (!w) return;
    const Rect was = w->rect;
    w->rect = rect;
    if (!w->surface) return;
    place(*w);
    wl_surface_commit(w->surface);
    expose_under(*w, was);
    keep_order();
}

void WaylandDriver::present(NativeId id, const Surface &pixels, const Rect &dirty) {
    NativeWindow *w = find(id);
    if (!w) return;
    if (w->pixels_size != pixels.size()) {
        w->pixels = pixels.pixels();
        w->pixels_size = pixels.size();
    } else {
        const Rect area = dirty.empty() ? pixels.bounds() : dirty.intersected(pixels.bounds());
        for (int y = area.top; y < area.bottom; ++y)
            std::copy(pixels.row(y) + area.left, pixels.row(y) + area.right,
                      w->pixels.begin() + static_cast<ptrdiff_t>(y) * pixels.width() + area.left);
    }
    draw(*w);
}

// The whole frame each time: the free buffer holds the frame before last.
void WaylandDriver::draw(NativeWindow &w) {
    if (!w.surface || !w.configured || w.pixels.empty()) return;
    const int n = w.device_pixels ? 1 : scale_;
    const Size device{w.pixels_size.width * n, w.pixels_size.height * n};
    std::string error;
    if (!w.buffers.ensure(connection_->shm, device, false, error)) {
        std::fprintf(stderr, "voltrim: %s: %s\n", connection_->name().c_str(), error.c_str());
        return;
    }
    wl_buffer *buffer = nullptr;
    uint32_t *out = w.buffers.take(buffer);
    if (!out) {
        w.drawn_pending = true;
        return;
    }
    w.drawn_pending = false;
    const auto stride = static_cast<size_t>(device.width);
    for (int y = 0; y < w.pixels_size.height; ++y) {
        const Pixel *src = w.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w.pixels_size.width);
        uint32_t *row = out + static_cast<size_t>(y * n) * stride;
        if (n == 1) {
            std::copy_n(src, w.pixels_size.width, row);
            continue;
        }
        for (int x = 0; x < w.pixels_size.width; ++x) std::fill_n(row + x * n, n, src[x]);
        for (int k = 1; k < n; ++k) std::copy_n(row, device.width, row + static_cast<size_t>(k) * stride);
    }
    wl_surface_attach(w.surface, buffer, 0, 0);
    wl_surface_set_buffer_scale(w.surface, scale_);
    wl_surface_damage_buffer(w.surface, 0, 0, device.width, device.height);
    wl_surface_commit(w.surface);
}

void WaylandDriver::grab_pointer(NativeId id) {
    NativeWindow *w = find(id);
    if (!w) return;
    grab_ = id;
    if (w->surface) {
        place(*w);
        wl_surface_commit(w->surface);
    }
    set_catching(true);
}

void WaylandDriver::release_pointer() {
    if (!grab_) return;
    const NativeId id = grab_;
    grab_ = 0;
    set_catching(false);
    if (NativeWindow *w = find(id); w && w->surface) {
        place(*w);
        wl_surface_commit(w->surface);
    }
}

Millis WaylandDriver::now() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

}  // namespace plat::wayland
