// The power-supply class folder of Linux read as it stands: one folder per
// supply (battery, charger, mains), each with a `uevent` that lists all its
// values and one file per value. It reads on the caller's thread and may
// wait as long as a driver takes; SysfsSource keeps that off the loop.
//
// A steady read allocates nothing and costs one pread per supply: every
// supply's `uevent` stays open and is re-read in place (a read at offset 0
// gives fresh values, all of a supply's in one file). The class folder is
// listed at the first read, after a read that failed, after the battery
// began or stopped charging (a USB charger brings a supply folder of its
// own), and once the layer's clock has moved on kRelistEvery, which notices
// supplies that come and go:
// one that comes back under the same name is a new folder (a new inode) and
// is opened afresh. On a tree that is not sysfs (a test's, a copy) each
// listing also compares the inodes of the open files with those their paths
// now name, so a file replaced by rename is read afresh; sysfs never
// renames its files, so it is spared those calls. Every listing compares
// the class folder's own inode with the one its path names, so a folder
// renamed into its place is followed too; off sysfs that is also done every
// kRootCheckEvery between listings (sysfs itself is never replaced).
//
// When a supply has no `uevent`, or it cannot be read, or it is not a power
// supply's (no POWER_SUPPLY_NAME line), its attribute files are read
// instead, one pread each; files that are missing are looked for again at
// the next listing. An old kernel's uevent lacks the type: the `type` file
// is read for it. Every supply is followed, however many there are.
//
// How supplies become the record: see sysfs_status.h and sysfs_battery.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "core/clock.h"
#include "power/sysfs_io.h"
#include "sysfs_battery.h"

namespace plat {

class SysfsTree {
public:
    static constexpr Millis kRelistEvery = 10'000;
    // Off sysfs, how often the class folder's path is looked up between
    // listings, for a folder renamed into its place.
    static constexpr Millis kRootCheckEvery = 3'000;

    // `cells` as for FollowedBattery.
    explicit SysfsTree(std::string root, int cells = 0, const SysfsIo &io = real_sysfs_io());
    ~SysfsTree();
    SysfsTree(const SysfsTree &) = delete;
    SysfsTree &operator=(const SysfsTree &) = delete;

    // The record as of `now` (the layer's clock). False, with `out`
    // untouched, while the class folder cannot be opened or listed, while
    // the battery's voltage cannot be read, or while no battery is found
    // but a supply could not be read; a machine without a battery is a
    // record with BatteryFlag 128. A class folder or a supply that cannot
    // be read for want of rights (or any error but its not being there) is
    // said once, through the table's `say`, with the path and the error.
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now);

private:
    struct File;
    struct Slot;
    bool list();
    void note(const char *name, ino_t ino);
    [[nodiscard]] std::unique_ptr<Slot> fresh_slot(const char *name, ino_t ino);
    void forget_replaced_files();
    [[nodiscard]] bool same_root() const;
    void tell_unreadable(Slot &s, const char *path, int err);
    void say_cannot_read(const std::string &path, int err) const;
    ssize_t read_file(Slot &s, File &f, const char *file);
    void read_prop(Slot &s, Prop p);
    void collect(Slot &s, bool whole);
    void close_all();

    std::string root_;
    const SysfsIo &io_;
    FollowedBattery battery_;
    int dir_ = -1;
    FileId dir_id_;
    bool told_root_ = false;  // the user has been told the root cannot be opened
    bool on_sysfs_ = false;
    bool listed_ = false;
    bool stale_ = false;                  // a read failed, or the battery's charging changed, since the last listing
    std::optional<ChargeStatus> charge_;  // the followed battery's, at the last read
    Millis listed_at_ = 0;
    Millis root_checked_at_ = 0;  // when the class folder's path was last looked up
    uint64_t identities_ = 0;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<NamedSupply> named_;
    std::unique_ptr<char[]> dents_;
    std::unique_ptr<char[]> text_;
};

}  // namespace plat
