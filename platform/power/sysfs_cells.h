// How many cells in series make a battery pack, so that the pack's voltage
// can be given as that of the one cell the gauge's curve is for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sysfs_values.h"

namespace plat {

constexpr int kMaxCells = 8;
// A count from the reading alone goes no higher: a pack of five or more
// cells is told apart from one of fewer fuller cells only by its design.
constexpr int kMaxCellsByReading = 4;

// What a count was worked out from, as the line that reports it says.
enum class CellSource : uint8_t {
    Forced,            // VOLTRIM_CELLS
    MinDesign,         // voltage_min_design, in µV as the ABI has it
    MinDesignMv,       // voltage_min_design written in mV, a known driver slip
    MaxDesign,         // voltage_max_design
    MaxDesignMv,       //
    EnergyOverCharge,  // energy_full_design / charge_full_design, the nominal voltage
    ReadingCapacity,   // the reading, between the counts that fit it, by `capacity`
    Reading,           // the reading alone, the count nearest a typical cell
    Nothing,           // no value fits any count: 1
};

struct CellCount {
    int cells = 1;
    CellSource source = CellSource::Nothing;

    bool operator==(const CellCount &) const = default;
};

// From the first of these that fits a count of cells of the battery's
// technology (lithium unless it says otherwise): voltage_min_design (a
// cell's nominal or its empty voltage), voltage_max_design (its full
// charge), each in µV or else in mV; the nominal voltage of
// energy_full_design over charge_full_design; the reading `pack_uv`, of 1
// to kMaxCellsByReading cells, choosing among several counts the one whose
// cell the gauge would show nearest the kernel's `capacity`, else the one
// nearest a typical cell. A value that fits no count is ignored; when none
// fits, 1.
CellCount count_cells(const SupplyValues &battery, int64_t pack_uv);

// "voltrim: BAT0: 3 cells (from voltage_min_design)".
std::string cell_count_line(std::string_view battery, const SupplyValues &values, const CellCount &count);

// The pack's voltage shared among `cells`, in whole millivolts, rounded to
// the nearest; nothing when it does not fit the record.
std::optional<uint32_t> cell_millivolts(int64_t pack_uv, int cells);

}  // namespace plat
