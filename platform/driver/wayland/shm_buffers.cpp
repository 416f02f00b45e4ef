/*
 * Provides a window with two pixel buffers in one piece of memory shared with the compositor.
 * ensure builds them for a size, take hands out a free one with its pixels and marks it busy, and
 * on_release frees it when the compositor is done. ensure must succeed before take gives anything.
 */
#include "shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace plat::wayland {

ShmBuffers::~ShmBuffers() { release(); }

void ShmBuffers::release() {
    for (wl_buffer *&b : buffers_) {
        if (b) wl_buffer_destroy(b);
        b = nullptr;
    }
    if (pool_) wl_shm_pool_destroy(pool_);
    pool_ = nullptr;
    // Needs the length of the old mapping, so ensure calls release before it changes bytes_.
    if (memory_) munmap(memory_, bytes_);
    memory_ = nullptr;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    busy_ = {};
    size_ = {};
}

void ShmBuffers::on_release(void *data, wl_buffer *buffer) {
    auto *self = static_cast<ShmBuffers *>(data);
    for (size_t i = 0; i < self->buffers_.size(); ++i)
        if (self->buffers_[i] == buffer) self->busy_[i] = false;
}

bool ShmBuffers::ensure(wl_shm *shm, Size size, bool alpha, std::string &error) {
    if (size == size_ && pool_) return true;
    // A buffer the compositor still holds stays valid after its destroy.
    release();
    const size_t stride = static_cast<size_t>(size.width) * 4;
    const size_t one = stride * static_cast<size_t>(size.height);
    // Both buffers lie end to end: at 100 by 50 the stride is 400, one buffer 20000 bytes, and the
    // second starts at 20000.
    bytes_ = one * 2;
    fd_ = memfd_create("voltrim-window", MFD_CLOEXEC);
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(bytes_)) != 0) {
        error = std::string("cannot make the shared memory of a window's pixels: ") + std::strerror(errno);
        release();
        return false;
    }
    memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (memory_ == MAP_FAILED) {
        // MAP_FAILED is not null, so release would try to unmap it.
        memory_ = nullptr;
        error = std::string("cannot map the shared memory of a window's pixels: ") + std::strerror(errno);
        release();
        return false;
    }
    static const wl_buffer_listener kListener{on_release};
    pool_ = wl_shm_create_pool(shm, fd_, static_cast<int32_t>(bytes_));
    const uint32_t format = alpha ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        buffers_[i] = wl_shm_pool_create_buffer(pool_, static_cast<int32_t>(i * one), size.width, size.height,
                                                static_cast<int32_t>(stride), format);
        wl_buffer_add_listener(buffers_[i], &kListener, this);
    }
    size_ = size;
    next_ = 0;
    return true;
}

uint32_t *ShmBuffers::take(wl_buffer *&buffer) {
    if (!pool_) return nullptr;
    // Starts with the buffer not used last and tries the other if that is busy. With both busy the
    // result is null and next_ is back where it began.
    for (int tries = 0; tries < 2; ++tries, next_ ^= 1) {
        if (busy_[next_]) continue;
        const int i = next_;
        next_ ^= 1;
        busy_[i] = true;
        buffer = buffers_[i];
        // Counted in pixels, not bytes, because the pointer below steps by uint32_t: 5000 for 100
        // by 50.
        const size_t one = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
        return static_cast<uint32_t *>(memory_) + static_cast<size_t>(i) * one;
    }
    return nullptr;
}

}  // namespace plat::wayland
