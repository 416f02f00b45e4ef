// Which battery the sysfs source follows and how many cells it takes it to
// have, on supplies made in memory.
#include "sysfs_battery.h"

#include <gtest/gtest.h>

#include <vector>

#include "sysfs_cells.h"

namespace plat {
namespace {

// One pack: the design voltages, given as text because supply properties are set as text, and a
// reading as a number in µV.
struct CellCase {
    const char *name;
    const char *min_design;  // µV, nullptr: none
    const char *max_design;
    int64_t reading_uv;
    int cells;
    uint32_t mv;  // the reading per cell
};

// The design voltage decides where there is one: 11.1 V is three cells of 3.7 V. In the case with
// both, 11.4 V gives three cells at 3.8 V, though 17.4 V would suit four. Without a usable design
// voltage the reading decides, so 12.0 V must come out as three cells at 4.0 V, not four at 3.0 V.
// The last two cases sit on either side of a half: 11,401,499 / 3 is just under 3800.5 mV and
// gives 3800, while 11,401,500 / 3 is exactly 3800.5 and gives 3801.
const CellCase kCellCases[] = {
    {"Handheld", nullptr, nullptr, 3'850'000, 1, 3850},
    {"HandheldFull", nullptr, "4400000", 4'350'000, 1, 4350},
    {"HandheldNearlyEmpty", "3400000", nullptr, 3'200'000, 1, 3200},
    {"TwoCellsByReading", nullptr, nullptr, 7'400'000, 2, 3700},
    {"TwoCellsNominal", "7600000", nullptr, 8'100'000, 2, 4050},
    {"ThreeCellsNominal", "11100000", nullptr, 11'400'000, 3, 3800},
    {"ThreeCellsNominalMinDesignBeatsMax", "11400000", "17400000", 12'600'000, 3, 4200},
    {"ThreeCellsEmptyAsMinDesign", "9000000", nullptr, 12'000'000, 3, 4000},
    {"ThreeCellsFullDesign", nullptr, "12600000", 10'500'000, 3, 3500},
    {"ThreeCellsByFullReading", nullptr, nullptr, 12'600'000, 3, 4200},
    {"ThreeCellsNotFourNearlyEmpty", nullptr, nullptr, 12'000'000, 3, 4000},
    {"FourCellsNominal", "15200000", nullptr, 14'400'000, 4, 3600},
    {"FourCellsFullDesign", nullptr, "17200000", 15'200'000, 4, 3800},
    {"FourCellsByReading", nullptr, nullptr, 15'600'000, 4, 3900},
    {"FiveVoltPackIsOneCell", "5000000", nullptr, 5'100'000, 1, 5100},
    {"FiveVoltReadingIsOneCell", nullptr, nullptr, 5'000'000, 1, 5000},
    {"DeadCellIsOne", nullptr, nullptr, 2'900'000, 1, 2900},
    {"GarbageDesignIsIgnored", "-11100000", nullptr, 7'400'000, 2, 3700},
    {"RoundsToNearest", "11100000", nullptr, 11'401'499, 3, 3800},
    {"RoundsHalfUp", "11100000", nullptr, 11'401'500, 3, 3801},
};

void PrintTo(const CellCase &c, std::ostream *os) { *os << c.name; }

class Cells : public testing::TestWithParam<CellCase> {};

TEST_P(Cells, FromDesignVoltageElseReading) {
    const CellCase &c = GetParam();
    SupplyValues v;
    v.set(Prop::Type, "Battery");
    // A null design voltage leaves the property unset, which is a different input from a bad value
    // such as the negative one.
    if (c.min_design) v.set(Prop::VoltageMinDesign, c.min_design);
    if (c.max_design) v.set(Prop::VoltageMaxDesign, c.max_design);
    const int n = cells_in_series(v, c.reading_uv);
    EXPECT_EQ(n, c.cells);
    // Divides by the count just worked out, so a wrong count usually shows up here as a wrong
    // voltage too.
    EXPECT_EQ(cell_millivolts(c.reading_uv, n), c.mv);
}

INSTANTIATE_TEST_SUITE_P(Pack, Cells, testing::ValuesIn(kCellCases),
                         [](const auto &info) { return std::string(info.param.name); });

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
