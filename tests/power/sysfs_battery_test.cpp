// Which battery the sysfs source follows and how many cells it takes it to
// have, on supplies made in memory.
#include "sysfs_battery.h"

#include <gtest/gtest.h>

#include <vector>

#include "sysfs_cells.h"

namespace plat {
namespace {

using S = CellSource;

// The kernel's attributes as text, nullptr for none.
struct CellCase {
    const char *name;
    int64_t reading_uv;
    int cells;
    uint32_t mv;  // the reading per cell
    S source;
    const char *min = nullptr;  // voltage_min_design
    const char *max = nullptr;  // voltage_max_design
    const char *energy = nullptr;
    const char *charge = nullptr;
    const char *technology = nullptr;
    const char *capacity = nullptr;
};

const CellCase kCellCases[] = {
    {"Handheld", 3'850'000, 1, 3850, S::Reading},
    {"HandheldFull", 4'350'000, 1, 4350, S::MaxDesign, nullptr, "4400000"},
    {"HandheldNearlyEmpty", 3'200'000, 1, 3200, S::MinDesign, "3400000"},
    {"TwoCellsByReading", 7'400'000, 2, 3700, S::Reading},
    {"TwoCellsNominal", 8'100'000, 2, 4050, S::MinDesign, "7600000"},
    {"ThreeCellsNominal", 11'400'000, 3, 3800, S::MinDesign, "11100000"},
    {"ThreeCellsNominalMinDesignBeatsMax", 12'600'000, 3, 4200, S::MinDesign, "11400000", "17400000"},
    {"ThreeCellsEmptyAsMinDesign", 12'000'000, 3, 4000, S::MinDesign, "9000000"},
    {"ThreeCellsFullDesign", 10'500'000, 3, 3500, S::MaxDesign, nullptr, "12600000"},
    {"ThreeCellsByFullReading", 12'600'000, 3, 4200, S::Reading},
    {"ThreeCellsNotFourNearlyEmpty", 12'000'000, 3, 4000, S::Reading},
    {"FourCellsNominal", 14'400'000, 4, 3600, S::MinDesign, "15200000"},
    {"FourCellsFullDesign", 15'200'000, 4, 3800, S::MaxDesign, nullptr, "17200000"},
    {"FourCellsByReading", 15'600'000, 4, 3900, S::Reading},
    {"FiveVoltPackIsOneCell", 5'100'000, 1, 5100, S::Nothing, "5000000"},
    {"FiveVoltReadingIsOneCell", 5'000'000, 1, 5000, S::Nothing},
    {"DeadCellIsOne", 2'900'000, 1, 2900, S::Nothing},
    {"GarbageDesignIsIgnored", 7'400'000, 2, 3700, S::Reading, "-11100000"},
    {"RoundsToNearest", 11'401'499, 3, 3800, S::MinDesign, "11100000"},
    {"RoundsHalfUp", 11'401'500, 3, 3801, S::MinDesign, "11100000"},
    // Design voltages written in millivolts.
    {"MinDesignInMillivolts", 11'400'000, 3, 3800, S::MinDesignMv, "11100"},
    {"MaxDesignInMillivolts", 15'200'000, 4, 3800, S::MaxDesignMv, nullptr, "16800"},
    {"HandheldInMillivolts", 3'900'000, 1, 3900, S::MinDesignMv, "3700"},
    // Absurd ones are passed over, not taken for one cell.
    {"AbsurdlyLowMinDesign", 11'400'000, 3, 3800, S::Reading, "1"},
    {"AbsurdlyHighMinDesignFallsToMax", 15'200'000, 4, 3800, S::MaxDesign, "999999999999", "16800000"},
    {"AbsurdMaxDesign", 7'600'000, 2, 3800, S::Reading, nullptr, "123"},
    {"HugeDesignsAreNotOverflowed", 7'600'000, 2, 3800, S::Reading, "9223372036854775807", "9223372036854775807",
     "9223372036854775807", "1"},
    // The nominal voltage from energy over charge: 49.95 Wh / 4.5 Ah = 11.1 V.
    {"ThreeCellsByEnergyOverCharge", 12'000'000, 3, 4000, S::EnergyOverCharge, nullptr, nullptr, "49950000", "4500000"},
    {"SixCellsByEnergyOverCharge", 22'800'000, 6, 3800, S::EnergyOverCharge, nullptr, nullptr, "99900000", "4500000"},
    {"AbsurdEnergyOverChargeFallsToTheReading", 7'600'000, 2, 3800, S::Reading, nullptr, nullptr, "1000", "4500000"},
    {"ChargeZeroIsIgnored", 7'600'000, 2, 3800, S::Reading, nullptr, nullptr, "49950000", "0"},
    // Past four cells only a design value tells: 19.0 V reads as four full ones.
    {"FiveCellsByMinDesign", 19'000'000, 5, 3800, S::MinDesign, "18500000"},
    {"FiveCellsByReadingAreNot", 19'000'000, 1, 19000, S::Nothing},
    // The technology's cells: LiFePO4 at 3.2 V, nickel at 1.2 V nominal.
    {"FourLiFeCellsByMinDesign", 13'200'000, 4, 3300, S::MinDesign, "12800000", nullptr, nullptr, nullptr, "LiFe"},
    {"FourLiFeCellsByReading", 13'000'000, 4, 3250, S::Reading, nullptr, nullptr, nullptr, nullptr, "LiFe"},
    {"SixNiMHCellsByMinDesign", 7'500'000, 6, 1250, S::MinDesign, "7200000", nullptr, nullptr, nullptr, "NiMH"},
    {"ThreeLiIonCellsAsUsual", 11'400'000, 3, 3800, S::MinDesign, "11100000", nullptr, nullptr, nullptr, "Li-ion"},
    // Counts that fit the reading told apart by the kernel's capacity.
    {"FullFourCellsNotFive", 17'400'000, 4, 4350, S::ReadingCapacity, nullptr, nullptr, nullptr, nullptr, nullptr,
     "100"},
    {"FullThreeCellsNotFour", 13'050'000, 3, 4350, S::ReadingCapacity, nullptr, nullptr, nullptr, nullptr, nullptr,
     "99"},
    {"EmptyFourCellsNotThree", 12'400'000, 4, 3100, S::ReadingCapacity, nullptr, nullptr, nullptr, nullptr, nullptr,
     "2"},
    {"CapacityPastAHundredIsIgnored", 12'000'000, 3, 4000, S::Reading, nullptr, nullptr, nullptr, nullptr, nullptr,
     "150"},
    {"DesignBeatsCapacity", 12'400'000, 3, 4133, S::MinDesign, "11100000", nullptr, nullptr, nullptr, nullptr, "2"},
};

void PrintTo(const CellCase &c, std::ostream *os) { *os << c.name; }

class Cells : public testing::TestWithParam<CellCase> {};

TEST_P(Cells, FromDesignElseReading) {
    const CellCase &c = GetParam();
    SupplyValues v;
    v.set(Prop::Type, "Battery");
    const std::pair<Prop, const char *> given[] = {
        {Prop::VoltageMinDesign, c.min},    {Prop::VoltageMaxDesign, c.max},  {Prop::EnergyFullDesign, c.energy},
        {Prop::ChargeFullDesign, c.charge}, {Prop::Technology, c.technology}, {Prop::Capacity, c.capacity}};
    for (const auto &[p, text] : given)
        if (text) v.set(p, text);
    const CellCount n = count_cells(v, c.reading_uv);
    EXPECT_EQ(n.cells, c.cells);
    EXPECT_EQ(static_cast<int>(n.source), static_cast<int>(c.source));
    EXPECT_EQ(cell_millivolts(c.reading_uv, n.cells), c.mv);
}

INSTANTIATE_TEST_SUITE_P(Pack, Cells, testing::ValuesIn(kCellCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CellCountLine, SaysTheCountAndWhatItCameFrom) {
    SupplyValues v;
    v.set(Prop::VoltageNow, "11400000");
    EXPECT_EQ(cell_count_line("BAT0", v, {3, S::MinDesign}), "voltrim: BAT0: 3 cells (from voltage_min_design)");
    EXPECT_EQ(cell_count_line("BAT1", v, {3, S::MaxDesignMv}),
              "voltrim: BAT1: 3 cells (from voltage_max_design, read as millivolts)");
    EXPECT_EQ(cell_count_line("BAT0", v, {4, S::ReadingCapacity}),
              "voltrim: BAT0: 4 cells (from voltage_now and capacity)");
    EXPECT_EQ(cell_count_line("BAT0", v, {1, S::Nothing}), "voltrim: BAT0: 1 cell (no voltage fits a count)");
    v.set(Prop::Technology, "LiFe");
    EXPECT_EQ(cell_count_line("BAT0", v, {4, S::EnergyOverCharge}),
              "voltrim: BAT0: 4 cells (from energy_full_design / charge_full_design of LiFe cells)");
    EXPECT_EQ(cell_count_line("BAT0", v, {2, S::Forced}), "voltrim: BAT0: 2 cells (from VOLTRIM_CELLS)");
}

// Batteries as the tree shows them at one read.
struct Batteries {
    // The three lists run in parallel: index i is the same battery in each.
    std::vector<std::string> names;
    std::vector<SupplyValues> values;
    std::vector<uint64_t> identities;

    // The returned reference is good only until the next add, which may move the values.
    SupplyValues &add(const char *name, const char *status, uint64_t identity = 0) {
        names.emplace_back(name);
        values.emplace_back();
        // Zero asks for a default, the battery's position counted from 1, so batteries in one set
        // differ and the same position in a later set gets the same identity.
        identities.push_back(identity ? identity : names.size());
        values.back().set(Prop::Type, "Battery");
        values.back().set(Prop::Status, status);
        return values.back();
    }
    // The list points into the values, so it is made afresh on each call, after the adds are done.
    // No choice comes back as an empty name.
    std::string chosen(FollowedBattery &f) const {
        std::vector<NamedSupply> list;
        for (size_t i = 0; i < names.size(); ++i) list.push_back({names[i], &values[i], identities[i]});
        const NamedSupply *b = f.choose(list);
        return b ? std::string(b->name) : "";
    }
};

TEST(FollowedBattery, TakesTheDischargingOneElseTheFirstByName) {
    FollowedBattery f;
    Batteries idle;
    // Added out of name order, so taking the first in the list would fail.
    idle.add("BAT1", "Not charging");
    idle.add("BAT0", "Unknown");
    EXPECT_EQ(idle.chosen(f), "BAT0");

    // A new follower, since the first one already remembers a choice.
    FollowedBattery g;
    Batteries one;
    one.add("BAT0", "Charging");
    one.add("BAT1", "Discharging");
    one.add("hid-mouse", "Discharging").set(Prop::Scope, "Device");
    EXPECT_EQ(one.chosen(g), "BAT1");
}

TEST(FollowedBattery, KeepsItsChoiceUntilItMustChange) {
    FollowedBattery f;
    // Each call is a new read of both batteries; only the follower carries over, so the checks
    // below depend on their order.
    const auto at = [&](const char *bat0, const char *bat1) {
        Batteries b;
        b.add("BAT0", bat0);
        b.add("BAT1", bat1);
        return b.chosen(f);
    };
    EXPECT_EQ(at("Unknown", "Discharging"), "BAT1");
    EXPECT_EQ(at("Discharging", "Discharging"), "BAT1");   // both drain: stay
    EXPECT_EQ(at("Charging", "Charging"), "BAT1");         // plugged in: stay
    EXPECT_EQ(at("Discharging", "Not charging"), "BAT0");  // the other one drains now
    EXPECT_EQ(at("Discharging", "Discharging"), "BAT0");
    Batteries gone;
    // The followed BAT0 has vanished, so the one left is taken although it is charging.
    gone.add("BAT1", "Charging");
    EXPECT_EQ(gone.chosen(f), "BAT1");
}

TEST(FollowedBattery, WorksOutCellsOnceAndAgainForAnotherPack) {
    FollowedBattery f;
    Batteries b;
    b.add("BAT0", "Discharging");
    const auto cells = [&](int64_t uv) {
        // Rebuilt on each call so that changes made to the values and the identity between
        // readings are seen.
        std::vector<NamedSupply> list{{b.names[0], &b.values[0], b.identities[0]}};
        return f.cells(*f.choose(list), uv);
    };
    EXPECT_EQ(cells(12'600'000), 3);
    // The same pack run down to 3.0 V a cell still has three.
    EXPECT_EQ(cells(9'000'000), 3);
    // Another pack in the bay, with its design voltage.
    b.values[0].set(Prop::VoltageMinDesign, "7400000");
    // The identity is unchanged here; the new design voltage alone must bring a recount, 7.4 V
    // being two cells of 3.7 V.
    EXPECT_EQ(cells(8'000'000), 2);
    // Replaced under the same name by one without: from its first reading.
    b.identities[0] = 99;
    // Clearing the values drops the 7.4 V design, which would still give two cells. The reading is
    // then all there is: 15.2 V is four cells at 3.8 V.
    b.values[0] = {};
    b.values[0].set(Prop::Type, "Battery");
    EXPECT_EQ(cells(15'200'000), 4);
}

TEST(FollowedBattery, ForcedCountHoldsWhateverThePack) {
    FollowedBattery f(3);
    Batteries b;
    b.add("BAT0", "Discharging").set(Prop::VoltageMinDesign, "7400000");
    std::vector<NamedSupply> list{{b.names[0], &b.values[0], 1}};
    // The design voltage and the reading both say two cells; the count given at construction wins.
    EXPECT_EQ(f.cells(*f.choose(list), 7'400'000), 3);
}

}  // namespace
}  // namespace plat
