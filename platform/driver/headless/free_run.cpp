/*
 * Jumps the clock to each deadline until the run time is up, then queues a single Close, and exits
 * with status 1 if the program still wants to wait beyond the grace period.
 */
#include "headless/free_run.h"

#include <cstdio>
#include <cstdlib>

#include "headless/device.h"

namespace plat::headless {

namespace {
constexpr Millis kGraceAfterClose = 60'000;
}

void FreeRun::idle(HeadlessDriver &program, Millis deadline) {
    Device &device = program.device();
    if (!closing_ && deadline >= end_) {
        // The clock stops at the end time, not the later deadline, so at_end_ sees exactly that
        // moment.
        device.set_now(end_);
        if (at_end_) at_end_();
        closing_ = true;
        Event ev;
        ev.kind = Event::Kind::Close;
        program.push(ev);
        return;
    }
    if (closing_ && (deadline == kForever || deadline > end_ + kGraceAfterClose)) {
        std::fputs("voltrim: the program did not end after a close request\n", stderr);
        std::exit(1);
    }
    device.set_now(deadline);
}

}  // namespace plat::headless
