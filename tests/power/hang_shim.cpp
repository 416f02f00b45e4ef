// Preloaded into the gauge by a test: from the (HANG_SHIM_AFTER + 1)th read
// of a file ending in BAT0/uevent on, the read never returns, as with a
// fuel-gauge driver that hangs. HANG_SHIM_MARK names a file made when it
// starts to hang.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_reads{0};

void maybe_hang(int fd) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = '\0';
    const size_t len = static_cast<size_t>(n);
    constexpr const char kEnd[] = "BAT0/uevent";
    if (len < sizeof kEnd - 1 || std::strcmp(path + len - (sizeof kEnd - 1), kEnd) != 0) return;
    const char *after = std::getenv("HANG_SHIM_AFTER");
    if (++g_reads <= (after ? std::atoi(after) : 0)) return;
    if (const char *mark = std::getenv("HANG_SHIM_MARK")) ::close(::open(mark, O_WRONLY | O_CREAT, 0600));
    for (;;) ::sleep(3600);
}

template <typename F>
F next(const char *name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread(int fd, void *buf, size_t n, off_t off) {
    static const auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    maybe_hang(fd);
    return real(fd, buf, n, off);
}

extern "C" ssize_t pread64(int fd, void *buf, size_t n, off_t off) {
    static const auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread64");
    maybe_hang(fd);
    return real(fd, buf, n, off);
}
