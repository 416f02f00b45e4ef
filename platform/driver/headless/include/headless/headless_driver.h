// The driver one program on the virtual device talks to. Its events come
// from the device; when the program has nothing to do, its director decides
// how far the device's clock moves on.
#pragma once

#include <deque>

#include "driver/driver.h"

namespace plat::headless {

class Device;
class HeadlessDriver;

class Director {
public:
    virtual ~Director() = default;
    // The program waits for an event until `deadline`: let the world move,
    // by queuing events for it or moving the clock towards the deadline.
    virtual void idle(HeadlessDriver &program, Millis deadline) = 0;
};

class HeadlessDriver final : public Driver {
public:
    HeadlessDriver(Device &device, Director &director);
    ~HeadlessDriver() override;

    Device &device() { return device_; }
    void push(const Event &ev) { events_.push_back(ev); }
    bool has_events() const { return !events_.empty() || woken_; }
    // The program's own state changed behind its back (a test acted as the
    // program): its wait ends so its loop looks again.
    void wake() { woken_ = true; }

    Size screen_size() override;
    int scale120() const override;
    Rect monitor_at(Point) override { return Rect::of({0, 0}, screen_size()); }  // one screen, one monitor
    [[nodiscard]] NativeId create_window(const NativeWindowDesc &desc) override;
    void destroy_window(NativeId id) override;
    void show_window(NativeId id, bool visible) override;
    void move_window(NativeId id, const Rect &rect) override;
    void restack_window(NativeId id, ZPlace place) override;
    void present(NativeId id, const Surface &pixels, const Rect &dirty) override;
    void grab_pointer(NativeId id) override;
    void release_pointer() override;
    std::optional<ForeignId> find_foreign(const std::u16string &class_name, const std::u16string *title) override;
    void show_foreign(ForeignId id, bool visible) override;
    void restack_foreign(ForeignId id, ZPlace place) override;
    bool foreign_exists(ForeignId id) override;
    Millis now() override;
    bool wait_event(Millis deadline, Event &out) override;

private:
    Device &device_;
    Director &director_;
    std::deque<Event> events_;
    bool woken_ = false;
};

}  // namespace plat::headless
