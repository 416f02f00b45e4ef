// The power status of the Linux machine itself, from the kernel's
// power-supply class (read as SysfsTree describes), with the reads kept off
// the program's thread: a fuel-gauge driver can take seconds to answer, and
// the window must go on ticking and painting, and a signal must still end
// the program, meanwhile.
//
// The source's own thread is the clock of the reading: it learns the rhythm
// of the program's reads and reads just before the next is due, so a read
// takes the fresh reading as it lies, without waking anyone or waiting. A
// reading not there in time leaves the last one; while a read has been stuck
// in the driver for longer than `stuck`, reads fail. With `wait`, a read
// that finds no reading newer than the one it took last asks for one and
// waits for it that long (for a clock that is not the real one, as the
// virtual device's).
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "power/power_source.h"
#include "power/sysfs_io.h"

namespace plat {

struct SysfsOptions {
    std::string root = "/sys/class/power_supply";
    int cells = 0;                // cells in series, 1 to 8; 0 works them out
    Millis wait = 0;              // how long a read waits for a fresh reading
    const SysfsIo *io = nullptr;  // the real system calls unless a test's
    Millis stuck = 3000;          // a driver's read this long under way makes reads fail
};

class SysfsSource final : public PowerSource {
public:
    explicit SysfsSource(const SysfsOptions &options = {});
    explicit SysfsSource(std::string root) : SysfsSource(SysfsOptions{std::move(root)}) {}
    ~SysfsSource() override;
    SysfsSource(const SysfsSource &) = delete;
    SysfsSource &operator=(const SysfsSource &) = delete;

    // As SysfsTree::read just before `now`, or the last reading.
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override;

    // Reads once, as at start, waiting up to kStartWait: true when the tree
    // has no system battery or the class folder does not exist. Nothing is
    // on screen yet, so a slow driver may take its time: the first tick
    // then shows a real reading (its filter would hold back a jump from a
    // failed first one).
    bool finds_no_battery();

    static constexpr Millis kStartWait = 5000;

private:
    bool read_within(SYSTEM_POWER_STATUS_EX2 &out, Millis now, Millis wait);
    struct Shared;
    static void serve(std::shared_ptr<Shared> shared);

    std::string root_;
    Millis wait_;
    Millis stuck_;
    uint32_t taken_ = 0;              // the last reading taken, whose answer is below
    bool last_ok_ = false;            // how it went
    SYSTEM_POWER_STATUS_EX2 last_{};  // and what the last good one gave
    std::shared_ptr<Shared> shared_;  // with the thread, which may outlive the source in a read that hangs
    std::thread worker_;
};

}  // namespace plat
