#include "driver/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace plat {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but process-wide state, so the pipes'
// write ends live here: one slot for each driver alive.
constexpr int kSlots = 8;
std::array<std::atomic<int>, kSlots> g_write_fds{-1, -1, -1, -1, -1, -1, -1, -1};
std::array<struct sigaction, kSignals.size()> g_previous;
int g_open = 0;

void on_signal(int) {
    int saved = errno;
    char byte = 1;
    for (auto &fd : g_write_fds) {
        int w = fd.load(std::memory_order_relaxed);
        if (w >= 0) (void)!write(w, &byte, 1);
    }
    errno = saved;
}

void install_handlers() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

void restore_handlers() {
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace

std::unique_ptr<SignalPipe> SignalPipe::open(std::string &error) {
    int slot = 0;
    while (slot < kSlots && g_write_fds[slot].load() >= 0) ++slot;
    if (slot == kSlots) {
        error = "too many display drivers at once (at most " + std::to_string(kSlots) + ")";
        return nullptr;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return nullptr;
    }
    if (g_open++ == 0) install_handlers();
    g_write_fds[slot].store(fds[1]);
    return std::unique_ptr<SignalPipe>(new SignalPipe(fds[0], fds[1], slot));
}

SignalPipe::~SignalPipe() {
    g_write_fds[slot_].store(-1);
    if (--g_open == 0) restore_handlers();
    close(read_fd_);
    close(write_fd_);
}

bool SignalPipe::drain() {
    // Called when poll() says there is something: a short read emptied the
    // pipe, so no read is made only to fail with EAGAIN.
    char buffer[64];
    ssize_t n = read(read_fd_, buffer, sizeof buffer);
    bool any = n > 0;
    while (n == static_cast<ssize_t>(sizeof buffer)) n = read(read_fd_, buffer, sizeof buffer);
    return any;
}

}  // namespace plat
