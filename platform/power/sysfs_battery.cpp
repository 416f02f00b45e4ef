/*
 * Picks the one battery the power record describes and remembers its cell count between reads.
 * choose runs first on each read and clears the count when its pick changes; cells then works it
 * out again.
 */
#include "sysfs_battery.h"

#include "sysfs_cells.h"

namespace plat {

namespace {

bool discharging(const NamedSupply &s) { return s.values->status == ChargeStatus::Discharging; }

}  // namespace

const NamedSupply *FollowedBattery::choose(std::span<const NamedSupply> supplies) {
    const NamedSupply *current = nullptr, *first = nullptr, *first_discharging = nullptr;
    for (const NamedSupply &s : supplies) {
        if (!is_system_battery(*s.values)) continue;
        if (!name_.empty() && s.name == name_) current = &s;
        if (!first || s.name < first->name) first = &s;
        if (discharging(s) && (!first_discharging || s.name < first_discharging->name)) first_discharging = &s;
    }
    const NamedSupply *pick = current;
    // With BAT0 followed but Full and BAT1 discharging, this moves to BAT1; if BAT1 then stops
    // too, it stays, since no battery is discharging.
    if (!pick || (first_discharging && !discharging(*pick))) pick = first_discharging ? first_discharging : first;
    if (!pick) {
        name_.clear();
        count_ = 0;
    } else if (pick->name != name_ || pick->identity != identity_) {
        name_ = pick->name;
        identity_ = pick->identity;
        count_ = 0;
    }
    return pick;
}

int FollowedBattery::cells(const NamedSupply &battery, int64_t pack_uv) {
    if (forced_ > 0) return forced_;
    const SupplyValues &b = *battery.values;
    // The design voltages are compared as optionals, so one that appears or vanishes also counts
    // as a change.
    if (count_ == 0 || b.voltage_min_design != min_design_ || b.voltage_max_design != max_design_) {
        count_ = cells_in_series(b, pack_uv);
        min_design_ = b.voltage_min_design;
        max_design_ = b.voltage_max_design;
    }
    return count_;
}

}  // namespace plat
