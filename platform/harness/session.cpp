/*
 * Runs a program's entry point on a thread of its own and passes one turn between that thread and
 * the caller. start() gives the program the first turn, idle() hands the turn back when the
 * program has nothing to do, and resume() returns it; mutex_, turn_ and program_turn_ carry each
 * hand-over. advance() drives timers by moving the device's simulated clock, while tap(), press()
 * and close() feed input and then settle. start() has to come before the calls that use the
 * driver, and the destructor ends the program and joins the thread.
 */
#include "harness/session.h"

#include <cstdio>
#include <cstdlib>

namespace plat::headless {

namespace {
char16_t empty_command_line[1] = {0};

// Drives a second copy synchronously: if it ever waits, it did not end at
// once, so it is asked to close.
class CloseOnIdle final : public Director {
public:
    bool idled = false;
    void idle(HeadlessDriver &program, Millis) override {
        if (idled) {
            std::fputs("voltrim: the second copy of the program did not end after a close request\n", stderr);
            std::abort();
        }
        idled = true;
        Event ev;
        ev.kind = Event::Kind::Close;
        program.push(ev);
    }
};
}  // namespace

Session::Session(const DeviceOptions &options, EntryPoint entry) : device_(options), entry_(entry) {}

Session::~Session() {
    if (running_) {
        close();
        // The minute is simulated: advance() jumps from one deadline to the next and does not
        // sleep.
        advance(60'000);
    }
    if (running_) {
        std::fputs("voltrim: the program did not end a minute after a close request\n", stderr);
        std::abort();
    }
    if (thread_.joinable()) thread_.join();
}

void Session::start() {
    Director &director = *this;
    driver_ = std::make_unique<HeadlessDriver>(device_, director);
    context_ = std::make_unique<Context>(*driver_);
    context_->set_power(std::make_unique<BatteryReader>(device_));
    context_->set_resources(resources_);
    context_->set_observer(observer_);
    // Both flags are set before the thread exists, so the wait below cannot pass until the program
    // first idles or ends.
    running_ = true;
    program_turn_ = true;
    thread_ = std::thread([this] { program_main(); });
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return !program_turn_; });
}

void Session::program_main() {
    int code;
    {
        ContextScope scope(*context_);
        if (prepare_) prepare_(*context_);
        code = entry_(context_->module(), nullptr, empty_command_line, SW_SHOWDEFAULT);
    }
    // The process ends: its windows go with it.
    context_.reset();
    // The driver goes last because the context's destructor calls it to destroy each window still
    // open.
    driver_.reset();
    std::lock_guard lock(mutex_);
    exit_code_ = code;
    running_ = false;
    program_turn_ = false;
    turn_.notify_all();
}

void Session::idle(HeadlessDriver &program, Millis deadline) {
    std::unique_lock lock(mutex_);
    // Within the time the caller let pass, the program moves the clock on
    // itself: no hand-over per timer, so a simulated day takes a moment.
    if (!program.has_events() && deadline <= target_) {
        // With the clock at 1000, a target of 5000 and a deadline of 1500, the clock moves to 1500
        // and the program runs on. The max keeps a deadline already past from turning the clock
        // back.
        device_.set_now(std::max(device_.now(), deadline));
        return;
    }
    waiting_until_ = deadline;
    program_turn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return program_turn_; });
}

void Session::resume() {
    std::unique_lock lock(mutex_);
    program_turn_ = true;
    turn_.notify_all();
    turn_.wait(lock, [this] { return !program_turn_; });
}

void Session::advance(Millis ms) {
    const Millis target = device_.now() + std::max<Millis>(0, ms);
    {
        std::lock_guard lock(mutex_);
        target_ = target;
    }
    while (running_) {
        if (driver_->has_events()) {
            resume();
        } else if (waiting_until_ <= target) {
            device_.set_now(std::max(device_.now(), waiting_until_));
            resume();
        } else {
            break;
        }
    }
    {
        std::lock_guard lock(mutex_);
        target_ = kNoTarget;
    }
    // Covers the stretch after the last deadline: from 1000, advance(500) with the program waiting
    // until 2000 leaves the clock at 1500.
    device_.set_now(std::max(device_.now(), target));
}

bool Session::tap(Point screen) {
    const bool reached = device_.tap(screen);
    settle();
    return reached;
}

void Session::press(Key key) {
    device_.press_key(key);
    settle();
}

void Session::close() {
    // Once the program has ended driver_ is null, so this check must come before the push.
    if (!running_) return;
    Event ev;
    ev.kind = Event::Kind::Close;
    driver_->push(ev);
    settle();
}

// Runs on the caller's thread with its own driver and context but the same device and resources.
// The result is the copy's exit code, or -1 if it had to be asked to close.
int Session::run_second_copy() {
    CloseOnIdle director;
    HeadlessDriver driver(device_, director);
    Context context(driver);
    context.set_power(std::make_unique<BatteryReader>(device_));
    context.set_resources(resources_);
    int code;
    {
        ContextScope scope(context);
        code = entry_(context.module(), nullptr, empty_command_line, SW_SHOWDEFAULT);
    }
    return director.idled ? -1 : code;
}

}  // namespace plat::headless
