/*
 * Works out how many cells in series a battery pack has, and from that the voltage of one cell.
 * The technology selects a set of per-cell voltage ranges, and a count is possible when the pack's
 * voltage, shared among that many cells, lies in the range for the value at hand. count_cells goes
 * from the steadiest evidence, the design values, down to the momentary reading, and stops at the
 * first that gives a count. The source travels with the count, so that cell_count_line can say
 * where it came from.
 */
#include "sysfs_cells.h"

#include <limits>

namespace plat {

namespace {

// What one cell shows in a given measure, in µV.
struct CellRange {
    // `low` and `high` decide whether a count is possible at all; `typical` only ranks the counts
    // that are.
    int64_t low, high, typical;
};

struct Chemistry {
    CellRange nominal;  // voltage_min_design (nominal or empty), energy over charge
    CellRange full;     // voltage_max_design
    CellRange reading;  // in use, empty to full
};

constexpr Chemistry kLithium{
    {3'000'000, 3'900'000, 3'700'000}, {3'600'000, 4'500'000, 4'200'000}, {3'000'000, 4'500'000, 3'800'000}};
constexpr Chemistry kLithiumIronPhosphate{
    {2'500'000, 3'400'000, 3'200'000}, {3'300'000, 3'800'000, 3'600'000}, {2'500'000, 3'800'000, 3'250'000}};
constexpr Chemistry kNickel{
    {900'000, 1'300'000, 1'200'000}, {1'300'000, 1'600'000, 1'450'000}, {900'000, 1'600'000, 1'250'000}};

const Chemistry &chemistry_of(const SupplyValues &b) {
    if (b.technology == Technology::LiFe) return kLithiumIronPhosphate;
    if (b.technology == Technology::NiMH || b.technology == Technology::NiCd) return kNickel;
    return kLithium;
}

int64_t distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// Both ends count as fitting, so ranges of neighbouring counts can meet or overlap: 9,000,000 µV
// in use is two lithium cells at 4.5 V or three at 3.0 V.
bool fits(int64_t pack_uv, const CellRange &r, int n) { return pack_uv >= r.low * n && pack_uv <= r.high * n; }

// The cell's distance from a typical one, |pack - n * typical| / n, in
// whole numbers.
int64_t off_typical(int64_t pack_uv, const CellRange &r, int n) { return distance(pack_uv, r.typical * n) / n; }

// 0 when no count from 1 to `most` puts a cell in range.
int nearest_typical(int64_t pack_uv, const CellRange &r, int most) {
    int best = 0;
    // The strict comparison leaves a tie with the smaller count. For a lithium reading of
    // 12,000,000 µV, three cells are 200,000 µV each off typical and four are 800,000, so three
    // wins.
    for (int n = 1; n <= most; ++n)
        if (fits(pack_uv, r, n) && (best == 0 || off_typical(pack_uv, r, n) < off_typical(pack_uv, r, best))) best = n;
    return best;
}

// The charge the gauge shows for a lithium cell at `uv`: its curve's five
// straight bands. Other cells: a straight line from empty to full.
int64_t shown_percent(int64_t uv, const Chemistry &c) {
    // Tells the chemistry by address, so `c` must be the constant that chemistry_of returns; a
    // copy of kLithium would get the straight line.
    if (&c != &kLithium) {
        const int64_t empty = c.reading.low, full = c.full.typical;
        if (uv <= empty) return 0;
        if (uv >= full) return 100;
        return (uv - empty) * 100 / (full - empty);
    }
    struct Anchor {
        int64_t uv, percent;
    };
    constexpr Anchor a[] = {{3'150'000, 0}, {3'450'000, 10}, {3'750'000, 40}, {4'050'000, 70}, {4'100'000, 100}};
    if (uv <= a[0].uv) return 0;
    // Interpolates within the first band whose upper end is not below `uv`: 3,600,000 lies between
    // 3,450,000 and 3,750,000, giving 10 + 150,000 * 30 / 300,000 = 25 percent.
    for (size_t i = 1; i < std::size(a); ++i)
        if (uv <= a[i].uv)
            return a[i - 1].percent + (uv - a[i - 1].uv) * (a[i].percent - a[i - 1].percent) / (a[i].uv - a[i - 1].uv);
    return 100;
}

// Of the counts that fit the reading, the one whose cell the gauge shows
// nearest the kernel's own percentage (ties: nearest a typical cell).
int nearest_capacity(int64_t pack_uv, const Chemistry &c, int64_t capacity) {
    // At 12,600,000 µV and a capacity of 10, three lithium cells would show 100 percent and four
    // would show 0. Four is nearer, if the limit allows it, although three cells would be closer
    // to typical.
    int best = 0;
    int64_t best_off = 0;
    for (int n = 1; n <= kMaxCellsByReading; ++n) {
        if (!fits(pack_uv, c.reading, n)) continue;
        const int64_t off = distance(shown_percent(pack_uv / n, c), capacity);
        if (best == 0 || off < best_off ||
            (off == best_off && off_typical(pack_uv, c.reading, n) < off_typical(pack_uv, c.reading, best)))
            best = n, best_off = off;
    }
    return best;
}

// A design voltage in µV as the ABI has it, else read as mV; 0 when neither
// fits a count.
CellCount from_design(const std::optional<int64_t> &value, const CellRange &r, CellSource uv, CellSource mv) {
    if (!value || *value <= 0) return {0, uv};
    // Microvolts are tried first, and millivolts only when no count fits: 7400 fits nothing as it
    // stands, but as 7,400,000 µV it is two lithium cells of 3.7 V nominal.
    if (const int n = nearest_typical(*value, r, kMaxCells)) return {n, uv};
    if (*value <= std::numeric_limits<int64_t>::max() / 1000)
        if (const int n = nearest_typical(*value * 1000, r, kMaxCells)) return {n, mv};
    return {0, uv};
}

// energy_full_design / charge_full_design in µV: µWh over µAh is volts.
std::optional<int64_t> nominal_uv(const SupplyValues &b) {
    if (!b.energy_full_design || !b.charge_full_design || *b.energy_full_design <= 0 || *b.charge_full_design <= 0)
        return std::nullopt;
    // The product below must not overflow. 50,000,000 µWh over 4,500,000 µAh gives 11,111,111 µV,
    // which is three lithium cells.
    if (*b.energy_full_design > std::numeric_limits<int64_t>::max() / 1'000'000) return std::nullopt;
    return *b.energy_full_design * 1'000'000 / *b.charge_full_design;
}

// Serves only the message: it goes by which values are positive, not by the pack_uv that was
// counted with, so its order has to agree with the caller's choice of reading.
const char *reading_name(const SupplyValues &b) {
    if (b.voltage_now && *b.voltage_now > 0) return "voltage_now";
    if (b.voltage_avg && *b.voltage_avg > 0) return "voltage_avg";
    return "voltage_ocv";
}

// Names only the technologies for which chemistry_of leaves the plain lithium ranges; for the rest
// null keeps the remark out of the line.
const char *technology_name(Technology t) {
    switch (t) {
    case Technology::LiFe: return "LiFe";
    case Technology::NiMH: return "NiMH";
    case Technology::NiCd: return "NiCd";
    case Technology::LiIon:
    case Technology::LiPoly:
    case Technology::LiMn: break;
    }
    return nullptr;
}

}  // namespace

CellCount count_cells(const SupplyValues &b, int64_t pack_uv) {
    const Chemistry &c = chemistry_of(b);
    for (const CellCount design :
         {from_design(b.voltage_min_design, c.nominal, CellSource::MinDesign, CellSource::MinDesignMv),
          from_design(b.voltage_max_design, c.full, CellSource::MaxDesign, CellSource::MaxDesignMv)})
        if (design.cells > 0) return design;
    if (const auto nominal = nominal_uv(b))
        if (const int n = nearest_typical(*nominal, c.nominal, kMaxCells)) return {n, CellSource::EnergyOverCharge};
    // A percentage outside 0 to 100 is ignored, and the reading then has to decide alone.
    if (b.capacity && *b.capacity >= 0 && *b.capacity <= 100)
        if (const int n = nearest_capacity(pack_uv, c, *b.capacity)) return {n, CellSource::ReadingCapacity};
    if (const int n = nearest_typical(pack_uv, c.reading, kMaxCellsByReading)) return {n, CellSource::Reading};
    // One rather than 0, because FollowedBattery takes 0 for a count not yet worked out and
    // cell_millivolts gives nothing for it.
    return {1, CellSource::Nothing};
}

std::string cell_count_line(std::string_view battery, const SupplyValues &b, const CellCount &count) {
    std::string from;
    switch (count.source) {
    case CellSource::Forced: from = "from VOLTRIM_CELLS"; break;
    case CellSource::MinDesign: from = "from voltage_min_design"; break;
    case CellSource::MinDesignMv: from = "from voltage_min_design, read as millivolts"; break;
    case CellSource::MaxDesign: from = "from voltage_max_design"; break;
    case CellSource::MaxDesignMv: from = "from voltage_max_design, read as millivolts"; break;
    case CellSource::EnergyOverCharge: from = "from energy_full_design / charge_full_design"; break;
    case CellSource::ReadingCapacity: from = std::string("from ") + reading_name(b) + " and capacity"; break;
    case CellSource::Reading: from = std::string("from ") + reading_name(b); break;
    case CellSource::Nothing: from = "no voltage fits a count"; break;
    }
    if (count.source != CellSource::Forced && b.technology)
        if (const char *t = technology_name(*b.technology)) from += std::string(" of ") + t + " cells";
    return "voltrim: " + std::string(battery) + ": " + std::to_string(count.cells) +
           (count.cells == 1 ? " cell (" : " cells (") + from + ")";
}

std::optional<uint32_t> cell_millivolts(int64_t pack_uv, int cells) {
    if (pack_uv <= 0 || cells < 1) return std::nullopt;
    const int64_t unit = int64_t{1000} * cells;
    // Adding half a unit rounds to the nearest millivolt, and this keeps that sum from
    // overflowing. For 11,402,000 µV and three cells the unit is 3000, and 11,403,500 / 3000 gives
    // 3801.
    if (pack_uv > std::numeric_limits<int64_t>::max() - unit / 2) return std::nullopt;
    const int64_t mv = (pack_uv + unit / 2) / unit;
    if (mv > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(mv);
}

}  // namespace plat
