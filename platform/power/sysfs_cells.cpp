#include "sysfs_cells.h"

#include <limits>

namespace plat {

namespace {

// What one cell shows in a given measure, in µV.
struct CellRange {
    int64_t low, high, typical;
};

constexpr CellRange kNominal{3'000'000, 3'900'000, 3'700'000};
constexpr CellRange kFull{3'600'000, 4'500'000, 4'200'000};
constexpr CellRange kReading{3'000'000, 4'500'000, 3'800'000};

int64_t distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// 0 when no count from 1 to kMaxCells puts a cell in range.
int fit(int64_t pack_uv, const CellRange &r) {
    int best = 0;
    int64_t best_off = 0;
    for (int n = 1; n <= kMaxCells; ++n) {
        if (pack_uv < r.low * n || pack_uv > r.high * n) continue;
        // Compared as the pack's distance from n typical cells over n, in
        // whole numbers: |pack - n * typical| / n.
        const int64_t off = distance(pack_uv, r.typical * n) / n;
        if (best == 0 || off < best_off) best = n, best_off = off;
    }
    return best;
}

}  // namespace

int cells_in_series(const SupplyValues &b, int64_t pack_uv) {
    int n = 0;
    if (b.voltage_min_design && *b.voltage_min_design > 0) n = fit(*b.voltage_min_design, kNominal);
    else if (b.voltage_max_design && *b.voltage_max_design > 0) n = fit(*b.voltage_max_design, kFull);
    else n = fit(pack_uv, kReading);
    return n == 0 ? 1 : n;
}

std::optional<uint32_t> cell_millivolts(int64_t pack_uv, int cells) {
    if (pack_uv <= 0 || cells < 1) return std::nullopt;
    const int64_t unit = int64_t{1000} * cells;
    if (pack_uv > std::numeric_limits<int64_t>::max() - unit / 2) return std::nullopt;
    const int64_t mv = (pack_uv + unit / 2) / unit;
    if (mv > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(mv);
}

}  // namespace plat
