// Runs the program on the virtual device, one step at a time, for tests and
// the simulator. The program runs on a thread of its own but never at the
// same time as the caller: it runs only inside start(), advance() and the
// calls that act like a person, and the caller looks while it waits.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <windows.h>

#include "core/context.h"
#include "headless/device.h"
#include "headless/headless_driver.h"

namespace plat::headless {

using EntryPoint = int(WINAPI *)(HINSTANCE, HINSTANCE, LPWSTR, int);

class Session final : private Director {
public:
    explicit Session(const DeviceOptions &options = {}, EntryPoint entry = &WinMain);
    ~Session() override;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Device &device() { return device_; }
    PowerTimeline &battery() { return device_.battery(); }
    Millis now() const { return device_.now(); }
    // The program's layer state; valid from start() until the program ends.
    Context &context() { return *context_; }
    void set_observer(Observer *observer) { observer_ = observer; }
    void set_resources(std::span<const EmbeddedResource> table) { resources_ = table; }

    // Runs on the program's thread with its context bound, just before the
    // program's entry: the place to arrange the layer's state for a test.
    void set_prepare(std::function<void(Context &)> prepare) { prepare_ = std::move(prepare); }

    // Runs `f` with the program's context bound while the program waits, as
    // if the program itself made the calls in `f`.
    template <typename F>
    auto with_program(F &&f) {
        struct Wake {
            HeadlessDriver &driver;
            ~Wake() { driver.wake(); }
        } wake{*driver_};
        ContextScope scope(*context_);
        return f();
    }

    // Starts the program; returns once it waits for something, or has ended.
    void start();
    // Lets `ms` of virtual time pass, running everything that falls due.
    void advance(Millis ms);
    // Lets the program handle what is waiting, without time passing.
    void settle() { advance(0); }
    bool tap(Point screen);
    void press(Key key);
    // A close request from the system to every window of the program.
    void close();

    bool running() const { return running_; }
    int exit_code() const { return exit_code_; }

    // Starts another copy of the program on the same device. Returns its exit
    // code if it ends without waiting for anything, or -1 (after closing it)
    // if it did not.
    int run_second_copy();

private:
    void idle(HeadlessDriver &program, Millis deadline) override;
    void resume();
    void program_main();

    Device device_;
    EntryPoint entry_;
    Observer *observer_ = nullptr;
    std::function<void(Context &)> prepare_;
    std::span<const EmbeddedResource> resources_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<Context> context_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable turn_;
    bool program_turn_ = false;
    bool running_ = false;
    int exit_code_ = -1;
    Millis waiting_until_ = kForever;
    static constexpr Millis kNoTarget = INT64_MIN;
    Millis target_ = kNoTarget;  // how far advance() lets the clock go
};

}  // namespace plat::headless
