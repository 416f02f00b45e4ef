// How many lithium cells in series make a battery pack, so that the pack's
// voltage can be given as that of the one cell the gauge's curve is for.
#pragma once

#include <cstdint>
#include <optional>

#include "sysfs_values.h"

namespace plat {

constexpr int kMaxCells = 8;

// From the pack's design voltage where the kernel gives one
// (voltage_min_design, a cell's nominal 3.0 to 3.9 V; else
// voltage_max_design, its full charge 3.6 to 4.5 V), otherwise from the
// reading `pack_uv` (3.0 to 4.5 V a cell). Where several counts fit, the one
// nearest a typical cell wins (3.7, 4.2, 3.8 V); where none does (a 5 V
// pack, a dead cell) it is 1.
int cells_in_series(const SupplyValues &battery, int64_t pack_uv);

// The pack's voltage shared among `cells`, in whole millivolts, rounded to
// the nearest; nothing when it does not fit the record.
std::optional<uint32_t> cell_millivolts(int64_t pack_uv, int cells);

}  // namespace plat
