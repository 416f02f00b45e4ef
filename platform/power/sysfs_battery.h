// The battery the sysfs source follows, kept from read to read: which of the
// machine's system batteries it is, and how many cells in series it has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sysfs_cells.h"
#include "sysfs_status.h"

namespace plat {

class FollowedBattery {
public:
    // `cells` 1 to kMaxCells forces the count; 0 works it out.
    // Counts worked out are said through `say` (null: not at all).
    explicit FollowedBattery(int cells = 0, void (*say)(const char *line) = nullptr) : forced_(cells), say_(say) {}

    // The system battery to report, or null: the one followed so far while
    // it is there, unless it is not discharging and another one is; else the
    // one discharging, else the first by name. So the choice changes only
    // when it must, never with the order the supplies are listed in.
    const NamedSupply *choose(std::span<const NamedSupply> supplies);

    // The chosen battery's cells in series, worked out when it is first
    // read, and again when it is replaced, another is chosen or what its
    // design says changes (another pack in the same bay). Each count worked
    // out is said once, with what it came from.
    int cells(const NamedSupply &battery, int64_t pack_uv);

private:
    // What a count is worked out from, less the reading.
    struct Design {
        std::optional<int64_t> min, max, energy, charge;
        std::optional<Technology> technology;

        bool operator==(const Design &) const = default;
    };

    int forced_;
    void (*say_)(const char *line);
    std::string name_;  // of the battery followed; empty for none
    uint64_t identity_ = 0;
    int count_ = 0;  // 0: not worked out yet
    Design design_;  // what count_ came from
    std::string said_;
};

}  // namespace plat
