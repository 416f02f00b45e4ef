// Runs a program on the virtual device straight through, with nobody at the
// controls: the clock jumps to each next timer, and after a set time the
// program is asked to close.
#pragma once

#include <functional>

#include "headless/headless_driver.h"

namespace plat::headless {

class FreeRun final : public Director {
public:
    // `at_end` runs once, at the end time, before the close request.
    FreeRun(Millis run_for, std::function<void()> at_end) : end_(run_for), at_end_(std::move(at_end)) {}
    void idle(HeadlessDriver &program, Millis deadline) override;

private:
    Millis end_;
    std::function<void()> at_end_;
    bool closing_ = false;
};

}  // namespace plat::headless
