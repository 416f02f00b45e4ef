// A window's two wl_shm buffers in one shared-memory file: the compositor
// reads one while the next frame is written into the other, and a buffer it
// still holds is never written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/geometry.h"

struct wl_buffer;
struct wl_shm;
struct wl_shm_pool;

namespace plat::wayland {

class ShmBuffers {
public:
    ShmBuffers() = default;
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers &) = delete;
    ShmBuffers &operator=(const ShmBuffers &) = delete;

    // Two buffers of `size` device pixels (XRGB8888, or ARGB8888 when
    // `alpha`), unless they are that already; false, with `error` set, when
    // no memory can be had.
    bool ensure(wl_shm *shm, Size size, bool alpha, std::string &error);
    // The pixels of a buffer the compositor does not hold, marked held from
    // now on, or nullptr when it holds both.
    uint32_t *take(wl_buffer *&buffer);
    bool any_free() const { return !busy_[0] || !busy_[1]; }

private:
    void release();
    static void on_release(void *data, wl_buffer *buffer);

    Size size_;
    int fd_ = -1;
    void *memory_ = nullptr;
    size_t bytes_ = 0;
    wl_shm_pool *pool_ = nullptr;
    std::array<wl_buffer *, 2> buffers_{};
    std::array<bool, 2> busy_{};
    int next_ = 0;
};

}  // namespace plat::wayland
