// A window's pixels on its surface, as the compositor paces them: what the
// program presents is kept, and what changed goes out with the next frame,
// one frame in flight a surface, damaged only where it changed. A surface
// hidden, not yet configured, or whose pixels did not change commits nothing.
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>

#include "device_pixels.h"
#include "fractional-scale-client.h"
#include "viewporter-client.h"
#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_frame_done(void *data, wl_callback *, uint32_t) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).frame_done(w);
}
const wl_callback_listener kFrameListener{on_frame_done};

void on_preferred_scale(void *data, wp_fractional_scale_v1 *, uint32_t scale120) {
    auto &w = *static_cast<NativeWindow *>(data);
    driver_of(w).preferred_scale(w, scale120);
}
const wp_fractional_scale_v1_listener kFractionListener{on_preferred_scale};

// The smallest rectangle of `area` where the two differ, empty when none.
Rect changed_in(const Surface &now, const std::vector<Pixel> &before, const Rect &area) {
    Rect out;
    const auto width = static_cast<size_t>(now.width());
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel *row = now.row(y);
        const Pixel *old = before.data() + static_cast<size_t>(y) * width;
        int x = area.left;
        while (x < area.right && row[x] == old[x]) ++x;
        if (x == area.right) continue;
        int right = area.right;
        while (row[right - 1] == old[right - 1]) --right;
        out = out.united({x, y, right, y + 1});
    }
    return out;
}

}  // namespace

void WaylandDriver::present(NativeId id, const Surface &pixels, const Rect &dirty) {
    NativeWindow *w = find(id);
    if (!w) return;
    if (w->pixels_size != pixels.size()) {
        w->pixels = pixels.pixels();
        w->pixels_size = pixels.size();
        w->dirty = pixels.bounds();
    } else {
        const Rect area = dirty.empty() ? pixels.bounds() : dirty.intersected(pixels.bounds());
        const Rect changed = changed_in(pixels, w->pixels, area);
        if (changed.empty()) return;
        for (int y = changed.top; y < changed.bottom; ++y)
            std::copy(pixels.row(y) + changed.left, pixels.row(y) + changed.right,
                      w->pixels.begin() + static_cast<ptrdiff_t>(y) * pixels.width() + changed.left);
        w->dirty = w->dirty.united(changed);
    }
    draw(*w);
}

void WaylandDriver::frame_done(NativeWindow &w) {
    wl_callback_destroy(w.frame);
    w.frame = nullptr;
    draw(w);
}

// A frame that found both buffers held goes out once one is free.
void WaylandDriver::draw_waiting() {
    for (auto &[id, w] : windows_)
        if (!w->dirty.empty() && !w->frame && w->buffers.any_free()) draw(*w);
}

int WaylandDriver::scale120() const {
    return preferred120_ ? static_cast<int>(std::min<uint32_t>(preferred120_, kMaxScale * 120)) : scale_ * 120;
}

// The program's own windows at the scale the compositor prefers for each,
// whole or not. The layer's popups come at the scale they were made at; a
// fractional one is given its size in program pixels by a viewport.
void WaylandDriver::follow_fraction(NativeWindow &w) {
    if (!connection_->viewporter || !connection_->fractional) return;
    if (w.device_pixels && w.made_at120 % 120 == 0) return;
    w.viewport = wp_viewporter_get_viewport(connection_->viewporter, w.surface);
    if (w.device_pixels) return;
    w.fraction = wp_fractional_scale_manager_v1_get_fractional_scale(connection_->fractional, w.surface);
    wp_fractional_scale_v1_add_listener(w.fraction, &kFractionListener, &w);
}

void WaylandDriver::drop_fraction(NativeWindow &w) {
    if (w.fraction) wp_fractional_scale_v1_destroy(w.fraction);
    if (w.viewport) wp_viewport_destroy(w.viewport);
    w.fraction = nullptr;
    w.viewport = nullptr;
    w.scale120 = 0;
}

void WaylandDriver::preferred_scale(NativeWindow &w, uint32_t scale120) {
    if (!auto_scale_ || scale120 == 0) return;
    preferred120_ = scale120;
    if (scale120 == w.scale120) return;
    w.scale120 = scale120;
    w.dirty = Rect::of({0, 0}, w.pixels_size);
    draw(w);
}

// The whole frame into the free buffer (it holds an older one; the copy of
// a gauge's pixels costs less than keeping track of what each buffer lacks),
// and only what changed since the last commit damaged.
void WaylandDriver::draw(NativeWindow &w) {
    if (!w.surface || !w.configured || w.pixels.empty() || w.frame || w.dirty.empty()) return;
    // At a preferred scale the buffer is the surface's device pixels and
    // the viewport its size; else a whole scale, the popups' own or ours.
    // Popups come as device pixels already, at any scale.
    const bool fractional = w.viewport && (w.scale120 || w.device_pixels);
    const int n = w.device_pixels ? 1 : scale_;
    const Size device = fractional && !w.device_pixels ? Size{device_length(w.pixels_size.width, w.scale120),
                                                              device_length(w.pixels_size.height, w.scale120)}
                                                       : Size{w.pixels_size.width * n, w.pixels_size.height * n};
    std::string error;
    if (!w.buffers.ensure(connection_->shm, device, false, error)) {
        std::fprintf(stderr, "voltrim: %s: %s\n", connection_->name().c_str(), error.c_str());
        return;
    }
    wl_buffer *buffer = nullptr;
    uint32_t *out = w.buffers.take(buffer);
    if (!out) return;
    enlarge(w.pixels.data(), w.pixels_size, out, device);
    const Rect damage = device_area(w.dirty, w.pixels_size, device);
    w.dirty = {};
    wl_surface_attach(w.surface, buffer, 0, 0);
    if (fractional) {
        const Size size = w.device_pixels ? Size{w.rect.width(), w.rect.height()} : w.pixels_size;
        wl_surface_set_buffer_scale(w.surface, 1);
        wp_viewport_set_destination(w.viewport, std::max(1, size.width), std::max(1, size.height));
    } else {
        wl_surface_set_buffer_scale(w.surface, w.device_pixels ? w.made_at120 / 120 : scale_);
    }
    wl_surface_damage_buffer(w.surface, damage.left, damage.top, damage.width(), damage.height());
    w.frame = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frame, &kFrameListener, &w);
    wl_surface_commit(w.surface);
}

}  // namespace plat::wayland
