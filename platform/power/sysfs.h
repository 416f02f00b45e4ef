// The power status of the Linux machine itself, from the kernel's
// power-supply class: one folder per supply (battery, charger, mains), each
// with a `uevent` that lists all its values and one file per value.
//
// A read costs a handful of system calls and no allocation: the class folder
// and every supply's files stay open and are re-read in place (a read at
// offset 0 gives fresh values); the folder is listed on every read, so
// supplies that come and go are noticed, and only what failed is reopened.
// Each supply's `uevent` is the one file read; when a supply has none, or it
// cannot be read, or it is not a power supply's (no POWER_SUPPLY_NAME), its
// attribute files are read instead. An old kernel whose uevent lacks the
// type has it read from the `type` file.
//
// At most kMaxSupplies supplies are followed, those first in name order.
// How supplies become the record: see sysfs_status.h.
#pragma once

#include <memory>
#include <string>

#include "power/power_source.h"

namespace plat {

class SysfsSource final : public PowerSource {
public:
    static constexpr int kMaxSupplies = 16;

    explicit SysfsSource(std::string root = "/sys/class/power_supply");
    ~SysfsSource() override;
    SysfsSource(const SysfsSource &) = delete;
    SysfsSource &operator=(const SysfsSource &) = delete;

    // False, with `out` untouched, while the class folder cannot be opened
    // or listed.
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace plat
