// The wait for the next event. One poll() on the compositor's socket and
// the signal pipe, with the deadline as its timeout, is the only place the
// driver sleeps; the socket is read through wl_display_prepare_read, so
// nothing libwayland has queued is left waiting behind the poll.
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wayland_driver_impl.h"

namespace plat::wayland {

void WaylandDriver::lost() {
    wl_display *d = connection_->display();
    const int code = wl_display_get_error(d);
    if (code == EPROTO) {
        const wl_interface *interface = nullptr;
        uint32_t id = 0;
        const uint32_t error = wl_display_get_protocol_error(d, &interface, &id);
        std::fprintf(stderr, "voltrim: the Wayland compositor at %s ended the connection: protocol error %u on %s\n",
                     connection_->name().c_str(), error, interface ? interface->name : "an unknown object");
    } else {
        std::fprintf(stderr,
                     "voltrim: lost the connection to the Wayland compositor at %s; it closed it or went away\n",
                     connection_->name().c_str());
    }
    std::exit(1);
}

void WaylandDriver::dispatch_pending() {
    if (wl_display_dispatch_pending(connection_->display()) < 0) lost();
    // A frame that found both buffers held goes out once one is free.
    for (auto &[id, w] : windows_)
        if (w->drawn_pending && w->buffers.any_free()) draw(*w);
}

bool WaylandDriver::wait_event(Millis deadline, Event &out) {
    wl_display *d = connection_->display();
    for (bool looked = false;;) {
        dispatch_pending();
        if (!pending_.empty()) {
            out = pending_.front();
            pending_.pop_front();
            return true;
        }
        if (signal_readable_) {
            signal_readable_ = false;
            if (signals_->drain()) {
                Event close;
                close.kind = Event::Kind::Close;
                pending_.push_back(close);
            }
            continue;
        }
        const Millis left = deadline - now();
        // A deadline already passed still takes what has come in, once.
        if (left <= 0 && looked) return false;
        looked = true;
        while (wl_display_prepare_read(d) != 0) dispatch_pending();
        if (wl_display_flush(d) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(d);
            lost();
        }
        std::vector<pollfd> &fds = fds_;
        fds.clear();
        fds.push_back({connection_->fd(), POLLIN, 0});
        fds.push_back({signals_->fd(), POLLIN, 0});
        registered_.clear();
        for (auto &[id, w] : windows_)
            if (w->entry) registered_.push_back(w->entry.get());
        registry_.watch(registered_, fds);
        const int timeout = left <= 0              ? 0
                            : deadline == kForever ? -1
                                                   : static_cast<int>(std::min<Millis>(left, INT_MAX));
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            wl_display_cancel_read(d);
            std::fprintf(stderr, "voltrim: %s: waiting for events failed: %s\n", connection_->name().c_str(),
                         std::strerror(errno));
            return false;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (wl_display_read_events(d) < 0) lost();
        } else {
            wl_display_cancel_read(d);
        }
        signal_readable_ = fds[1].revents != 0;
        // Another program hid or showed one of ours, or ended.
        if (registry_.answer(registered_, fds, 2)) {
            // Raised by another program: to the top of the band, as a
            // window of another program that is raised on X.
            for (auto &[id, w] : windows_)
                if (w->entry && w->entry->take_raise()) restack_window(id, ZPlace::TopMost);
            follow_registry();
        }
    }
}

}  // namespace plat::wayland
