// The virtual device, with a program's driver on it whose waits move the
// clock on to their deadline.
#include <algorithm>

#include "headless/device.h"
#include "headless/headless_driver.h"
#include "screen_under_test.h"

namespace contract {

namespace {

// Stands in for real waiting: when the driver goes idle, the clock jumps to the deadline, so the
// 200 ms quiet time in events() costs no real time.
class ClockToDeadline final : public plat::headless::Director {
public:
    void idle(plat::headless::HeadlessDriver &program, plat::Millis deadline) override {
        // The max keeps the clock from running backwards: at 500 with a deadline of 300 it stays
        // at 500.
        program.device().set_now(std::max(program.device().now(), deadline));
    }
};

class HeadlessScreen final : public ScreenUnderTest {
public:
    HeadlessScreen() : device_({{640, 480}, false}), driver_(device_, director_) {}

    plat::Driver &driver() override { return driver_; }
    bool visible(uint64_t window) override {
        // An unknown window counts as not visible, and rect gives an empty rectangle for it.
        const auto *w = device_.window(window);
        return w && w->visible;
    }
    Rect rect(uint64_t window) override {
        const auto *w = device_.window(window);
        return w ? w->rect : Rect{};
    }
    bool above(uint64_t upper, uint64_t lower) override { return device_.is_above(upper, lower); }
    uint64_t another_program(const std::string &class_name, const std::string &title, const Rect &rect) override {
        // Widens char by char, which is right for ASCII names only.
        return device_.add_shell_window(std::u16string(class_name.begin(), class_name.end()),
                                        std::u16string(title.begin(), title.end()), rect);
    }
    bool tap(Point screen) override {
        device_.tap(screen);
        return true;
    }
    // Nothing to wait for: the device lives in this object and is read directly.
    void settle() override {}

private:
    // Members are built in this order, and driver_ is constructed from the other two, so it must
    // stay last.
    plat::headless::Device device_;
    ClockToDeadline director_;
    plat::headless::HeadlessDriver driver_;
};

}  // namespace

std::unique_ptr<ScreenUnderTest> headless_screen() { return std::make_unique<HeadlessScreen>(); }

}  // namespace contract
