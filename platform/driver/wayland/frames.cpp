// A window's pixels on its surface, as the compositor paces them: what the
// program presents is kept, and what changed goes out with the next frame,
// one frame in flight a surface, damaged only where it changed. A surface
// hidden, not yet configured, or whose pixels did not change commits nothing.
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>

#include "wayland_driver_impl.h"

namespace plat::wayland {

namespace {

void on_frame_done(void *data, wl_callback *, uint32_t) {
    auto *w = static_cast<NativeWindow *>(data);
    auto *driver = static_cast<WaylandDriver *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(w->surface)));
    driver->frame_done(*w);
}
const wl_callback_listener kFrameListener{on_frame_done};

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

// The whole frame into the free buffer (it holds an older one; the copy of
// a gauge's pixels costs less than keeping track of what each buffer lacks),
// and only what changed since the last commit damaged.
void WaylandDriver::draw(NativeWindow &w) {
    if (!w.surface || !w.configured || w.pixels.empty() || w.frame || w.dirty.empty()) return;
    const int n = w.device_pixels ? 1 : scale_;
    const Size device{w.pixels_size.width * n, w.pixels_size.height * n};
    std::string error;
    if (!w.buffers.ensure(connection_->shm, device, false, error)) {
        std::fprintf(stderr, "voltrim: %s: %s\n", connection_->name().c_str(), error.c_str());
        return;
    }
    wl_buffer *buffer = nullptr;
    uint32_t *out = w.buffers.take(buffer);
    if (!out) return;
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
    const Rect damage = w.dirty.intersected(Rect::of({0, 0}, w.pixels_size));
    w.dirty = {};
    wl_surface_attach(w.surface, buffer, 0, 0);
    wl_surface_set_buffer_scale(w.surface, scale_);
    wl_surface_damage_buffer(w.surface, damage.left * n, damage.top * n, damage.width() * n, damage.height() * n);
    w.frame = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frame, &kFrameListener, &w);
    wl_surface_commit(w.surface);
}

}  // namespace plat::wayland
