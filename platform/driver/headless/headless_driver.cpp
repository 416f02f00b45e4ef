/*
 * Passes a program's window calls straight to the shared device, which holds the windows and the
 * clock. Only the event queue and the wake flag live here. The wait runs on simulated time: with
 * nothing queued, the director is asked to add events or move the clock.
 */
#include "headless/headless_driver.h"

#include "headless/device.h"

namespace plat::headless {

HeadlessDriver::HeadlessDriver(Device &device, Director &director) : device_(device), director_(director) {
    device_.attach(this);
}

HeadlessDriver::~HeadlessDriver() {
    // The device's windows keep a raw owner pointer to this driver, so they must not outlive it.
    device_.remove_windows_of(this);
    device_.detach(this);
}

Size HeadlessDriver::screen_size() { return device_.screen_size(); }
int HeadlessDriver::scale120() const { return device_.popup_scale120(); }
NativeId HeadlessDriver::create_window(const NativeWindowDesc &desc) { return device_.add_window(this, desc); }
void HeadlessDriver::destroy_window(NativeId id) { device_.remove_window(id); }
void HeadlessDriver::show_window(NativeId id, bool visible) { device_.show_window(id, visible); }
void HeadlessDriver::move_window(NativeId id, const Rect &rect) { device_.move_window(id, rect); }
void HeadlessDriver::restack_window(NativeId id, ZPlace place) { device_.restack_window(id, place); }
void HeadlessDriver::present(NativeId id, const Surface &pixels, const Rect &dirty) {
    device_.present(id, pixels, dirty);
}
void HeadlessDriver::grab_pointer(NativeId id) { device_.grab(this, id); }
void HeadlessDriver::release_pointer() { device_.release_grab(this); }

std::optional<ForeignId> HeadlessDriver::find_foreign(const std::u16string &class_name, const std::u16string *title) {
    const ScreenWindow *w = device_.find(class_name, title, this);
    if (!w) return std::nullopt;
    return w->id;
}

// A foreign id is the device's own window id, so the calls used for our windows serve here too.
void HeadlessDriver::show_foreign(ForeignId id, bool visible) { device_.show_window(id, visible); }
void HeadlessDriver::restack_foreign(ForeignId id, ZPlace place) { device_.restack_window(id, place); }
bool HeadlessDriver::foreign_exists(ForeignId id) { return device_.window(id) != nullptr; }

Millis HeadlessDriver::now() { return device_.now(); }

bool HeadlessDriver::wait_event(Millis deadline, Event &out) {
    for (;;) {
        if (!events_.empty()) {
            out = events_.front();
            events_.pop_front();
            return true;
        }
        // Queued events go first; a wake stays pending until the queue is empty, then ends one
        // wait.
        if (woken_) {
            woken_ = false;
            return false;
        }
        if (deadline <= device_.now()) return false;
        director_.idle(*this, deadline);
        // Events win over the deadline: if idle moves the clock to a deadline of 500 and queues a
        // tap, the loop returns the tap, and the next call with that deadline returns false.
        if (events_.empty() && (woken_ || device_.now() >= deadline)) {
            woken_ = false;
            return false;
        }
    }
}

}  // namespace plat::headless
