/*
 * Picks the system battery to report and keeps its count of cells in series from read to read. On
 * each read choose() has to come before cells(), because it drops the kept count when the
 * battery's name or identity changes. cells() then works out a new count, and does so again when
 * the design values differ.
 */
#include "sysfs_battery.h"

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
    // A followed battery that is not discharging gives way only to one that is; otherwise it
    // stays, whatever its name.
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
    const SupplyValues &b = *battery.values;
    const Design design{b.voltage_min_design, b.voltage_max_design, b.energy_full_design, b.charge_full_design,
                        b.technology};
    // While this holds pack_uv is not looked at, so a voltage falling in use cannot change the
    // count.
    if (count_ != 0 && design == design_) return count_;
    const CellCount count = forced_ > 0 ? CellCount{forced_, CellSource::Forced} : count_cells(b, pack_uv);
    count_ = count.cells;
    design_ = design;
    if (std::string line = cell_count_line(battery.name, b, count); line != said_) {
        if (say_) say_(line.c_str());
        said_ = std::move(line);
    }
    return count_;
}

}  // namespace plat
