// The battery the sysfs source follows, kept from read to read: which of the
// machine's system batteries it is, and how many cells in series it has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sysfs_status.h"

namespace plat {

class FollowedBattery {
public:
    // `cells` 1 to kMaxCells forces the count; 0 works it out.
    explicit FollowedBattery(int cells = 0) : forced_(cells) {}

    // The system battery to report, or null: the one followed so far while
    // it is there, unless it is not discharging and another one is; else the
    // one discharging, else the first by name. So the choice changes only
    // when it must, never with the order the supplies are listed in.
    const NamedSupply *choose(std::span<const NamedSupply> supplies);

    // The chosen battery's cells in series, worked out when it is first
    // read, and again when it is replaced, another is chosen or its design
    // voltage changes (another pack in the same bay).
    int cells(const NamedSupply &battery, int64_t pack_uv);

private:
    int forced_;
    std::string name_;  // of the battery followed; empty for none
    uint64_t identity_ = 0;
    int count_ = 0;                                   // 0: not worked out yet
    std::optional<int64_t> min_design_, max_design_;  // what count_ came from
};

}  // namespace plat
