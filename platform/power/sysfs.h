// The power status of the Linux machine itself, from the kernel's
// power-supply class: one folder per supply (battery, charger, mains), each
// with a `uevent` that lists all its values and one file per value.
//
// A read allocates nothing and costs one lseek and two getdents64 on the
// class folder plus one pread per supply: the folder and every supply's
// `uevent` stay open and are re-read in place (a read at offset 0 gives
// fresh values, all of a supply's in one file). Listing the folder on every
// read notices supplies that come and go; one that comes back under the same
// name is a new folder (a new inode) and is opened afresh. Only files that
// failed to open are opened again.
//
// When a supply has no `uevent`, or it cannot be read, or it is not a power
// supply's (no POWER_SUPPLY_NAME line), its attribute files are read
// instead, one pread each, and any that are missing are looked for again on
// every read; real sysfs always has the uevent, so only odd trees pay that.
// An old kernel's uevent lacks the type: the `type` file is read for it.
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
