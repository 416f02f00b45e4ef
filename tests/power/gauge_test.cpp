// The unchanged program on the virtual device reading a power-supply tree:
// what a laptop's pack shows, the settings that change it, and a driver
// that hangs.
#include <filesystem>

#include <gtest/gtest.h>

#include "curve_reference.h"
#include "entry/settings.h"
#include "faulty_io.h"
#include "fixture_path.h"
#include "gauge_fixture.h"
#include "menu/menu_state.h"
#include "power/sysfs.h"
#include "scoped_env.h"
#include "temp_dir.h"

extern int Vol;  // the voltage the gauge's curve used, kept by the program

namespace {

namespace fs = std::filesystem;
using gauge_test::Gauge;

using plat::test::fixture;

// The gauge reading `options.root` through the layer's sysfs source; reads
// wait as long as they take unless the options say otherwise.
void read_tree(Gauge &g, const plat::SysfsOptions &options) {
    g.session.set_prepare([options](plat::Context &c) { c.set_power(std::make_unique<plat::SysfsSource>(options)); });
}

int used_mv(Gauge &g) {
    return g.session.with_program([] { return Vol; });
}

struct PackCase {
    const char *tree;
    int mv;     // per cell
    int shown;  // percent
};

void PrintTo(const PackCase &c, std::ostream *os) { *os << c.tree; }

class Pack : public testing::TestWithParam<PackCase> {};

TEST_P(Pack, ShowsTheChargeOfOneCell) {
    Gauge g;
    read_tree(g, {fixture(GetParam().tree), 0, 60'000});
    g.start();
    g.wait(3);
    EXPECT_EQ(used_mv(g), GetParam().mv);
    EXPECT_EQ(g.shown(), GetParam().shown);
    EXPECT_FALSE(g.plug());
}

INSTANTIATE_TEST_SUITE_P(Laptop, Pack,
                         testing::Values(PackCase{"laptop_3cell", 3800, 45},  // 11.4 V, 11.1 V design
                                         PackCase{"laptop_2cell", 3700, 35},  // 7.4 V, no design voltage
                                         PackCase{"laptop_4cell", 3800, 45},  // 15.2 V, 17.2 V full design
                                         PackCase{"laptop", 3950, 60}),       // 11.85 V, 11.1 V design
                         [](const auto &info) { return std::string(info.param.tree); });

// Packs of 1 to 4 cells as the kernel may describe them, each in a tree of
// its own: whatever the kernel gives, the gauge shows the charge of one cell
// at the pack's voltage, and says once how it counted.
enum class Design { None, MinUv, MinMv, MaxUv, MaxMv, EnergyOverCharge, Absurd };

struct DesignKind {
    Design design;
    const char *name;
    const char *from;  // what the count is said to come from
};

const DesignKind kDesigns[] = {
    {Design::None, "NoDesign", "voltage_now"},
    {Design::MinUv, "MinDesign", "voltage_min_design"},
    {Design::MinMv, "MinDesignInMillivolts", "voltage_min_design, read as millivolts"},
    {Design::MaxUv, "MaxDesign", "voltage_max_design"},
    {Design::MaxMv, "MaxDesignInMillivolts", "voltage_max_design, read as millivolts"},
    {Design::EnergyOverCharge, "EnergyOverCharge", "energy_full_design / charge_full_design"},
    {Design::Absurd, "AbsurdDesign", "voltage_now"},
};

struct PackRow {
    std::string name;
    int cells;
    DesignKind kind;
    int cell_mv;   // each cell's voltage
    int capacity;  // the kernel's percentage, -1 for none
    std::string from;
};

std::vector<PackRow> pack_rows() {
    std::vector<PackRow> rows;
    for (int n = 1; n <= 4; ++n) {
        const std::string cells = "Cells" + std::to_string(n) + "_";
        for (const DesignKind &k : kDesigns) rows.push_back({cells + k.name, n, k, 3850, -1, k.from});
        // No design value: the kernel's capacity tells the counts that fit apart.
        rows.push_back({cells + "FullWithCapacity", n, kDesigns[0], 4350, 100, "voltage_now and capacity"});
        rows.push_back({cells + "EmptyWithCapacity", n, kDesigns[0], 3100, 1, "voltage_now and capacity"});
    }
    return rows;
}

std::string uevent_of(const PackRow &r) {
    const auto line = [](const char *key, long long v) {
        return std::string("POWER_SUPPLY_") + key + "=" + std::to_string(v) + "\n";
    };
    const long long n = r.cells;
    std::string text =
        "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
        "POWER_SUPPLY_TECHNOLOGY=Li-ion\n" +
        line("VOLTAGE_NOW", n * r.cell_mv * 1000);
    if (r.capacity >= 0) text += line("CAPACITY", r.capacity);
    switch (r.kind.design) {
    case Design::None: break;
    case Design::MinUv: text += line("VOLTAGE_MIN_DESIGN", n * 3'700'000); break;
    case Design::MinMv: text += line("VOLTAGE_MIN_DESIGN", n * 3700); break;
    case Design::MaxUv: text += line("VOLTAGE_MAX_DESIGN", n * 4'200'000); break;
    case Design::MaxMv: text += line("VOLTAGE_MAX_DESIGN", n * 4200); break;
    case Design::EnergyOverCharge:  // n * 3.7 V at 4.5 Ah
        text += line("ENERGY_FULL_DESIGN", n * 16'650'000) + line("CHARGE_FULL_DESIGN", 4'500'000);
        break;
    case Design::Absurd: text += line("VOLTAGE_MIN_DESIGN", 1) + line("VOLTAGE_MAX_DESIGN", 999'999'999'999); break;
    }
    return text;
}

void PrintTo(const PackRow &r, std::ostream *os) { *os << r.name; }

class PackTable : public testing::TestWithParam<PackRow> {};

TEST_P(PackTable, ShowsTheChargeOfOneCellAndSaysHowItCounted) {
    const PackRow &r = GetParam();
    plat::test::TempDir dir;
    dir.write("power_supply/BAT0/uevent", uevent_of(r));
    plat::test::FaultyIo &io = plat::test::FaultyIo::get();
    io.clear();
    Gauge g;
    read_tree(g, {(dir.path() / "power_supply").string(), 0, 60'000, &io.io()});
    g.start();
    g.wait(12);  // past a listing of the folder
    EXPECT_EQ(used_mv(g), r.cell_mv);
    EXPECT_EQ(g.shown(), gauge_test::reference_percent(r.cell_mv));
    EXPECT_EQ(io.said(), std::vector<std::string>{"voltrim: BAT0: " + std::to_string(r.cells) +
                                                  (r.cells == 1 ? " cell (from " : " cells (from ") + r.from + ")"});
}

INSTANTIATE_TEST_SUITE_P(Laptop, PackTable, testing::ValuesIn(pack_rows()),
                         [](const auto &info) { return info.param.name; });

// VOLTRIM_CELLS as the layer reads it at start.
class CellsSetting : public testing::Test {
protected:
    int gauge_mv(const char *tree, const char *cells) {
        voltrim_test::ScopedEnv env("VOLTRIM_CELLS", cells);
        std::string error;
        const auto settings = plat::read_settings(error);
        EXPECT_TRUE(settings) << error;
        if (!settings) return -1;
        Gauge g;
        read_tree(g, {fixture(tree), settings->cells, 60'000});
        g.start();
        g.wait(2);
        return used_mv(g);
    }
};

TEST_F(CellsSetting, OverridesTheCount) {
    EXPECT_EQ(gauge_mv("laptop_3cell", "1"), 11400);
    EXPECT_EQ(gauge_mv("laptop_2cell", "3"), 2467);
    EXPECT_EQ(gauge_mv("laptop_2cell", "auto"), 3700);
}

TEST_F(CellsSetting, BadValueNamesTheSetting) {
    for (const char *bad : {"0", "9", "three", "2x", "-1"}) {
        voltrim_test::ScopedEnv env("VOLTRIM_CELLS", bad);
        std::string error;
        EXPECT_FALSE(plat::read_settings(error)) << bad;
        EXPECT_EQ(error, std::string("VOLTRIM_CELLS=") + bad + ": expected auto or 1 to 8");
    }
}

// A copy of a tree the test changes while the gauge runs.
class LiveTree : public testing::Test {
protected:
    void SetUp() override { fs::copy(fixture("laptop_3cell"), root(), fs::copy_options::recursive); }
    fs::path root() const { return dir_.path() / "power_supply"; }
    void battery(const std::string &lines) {
        dir_.write("power_supply/BAT0/uevent",
                   "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                   "POWER_SUPPLY_STATUS=Discharging\n" +
                       lines);
    }
    plat::test::TempDir dir_;
};

TEST_F(LiveTree, ABatteryWithoutVoltageLeavesTheDisplayAsItWas) {
    Gauge g;
    read_tree(g, {root().string(), 0, 60'000});
    g.start();
    g.wait(2);
    ASSERT_EQ(g.shown(), 45);
    battery("POWER_SUPPLY_CAPACITY=10\n");
    g.wait(10);
    EXPECT_EQ(g.shown(), 45);
    EXPECT_EQ(used_mv(g), 3800);
}

TEST_F(LiveTree, AnotherPackIsCountedFromItsNextReading) {
    Gauge g;
    read_tree(g, {root().string(), 0, 60'000});
    g.start();
    g.wait(2);
    ASSERT_EQ(used_mv(g), 3800);
    // A two-cell pack of 7.4 V design at 7.58 V: 3790 mV a cell.
    battery("POWER_SUPPLY_VOLTAGE_MIN_DESIGN=7400000\nPOWER_SUPPLY_VOLTAGE_NOW=7580000\n");
    g.wait(1);
    EXPECT_EQ(used_mv(g), 3790);
    EXPECT_EQ(g.shown(), 44);
}

TEST_F(LiveTree, AHungDriverStopsNeitherTheGaugeNorItsExit) {
    plat::test::FaultyIo &io = plat::test::FaultyIo::get();
    io.clear();
    Gauge g;
    read_tree(g, {root().string(), 0, 20, &io.io()});
    g.start();
    g.wait(2);
    ASSERT_EQ(g.shown(), 45);
    io.hold("BAT0/uevent");
    const int ticks = g.log.count(WM_TIMER);
    g.wait(30);
    EXPECT_EQ(g.log.count(WM_TIMER) - ticks, 30);
    EXPECT_EQ(g.shown(), 45);
    // The menu opens and Exit ends the program while the read still hangs.
    g.session.tap(g.centre());
    const auto menu = plat::open_menu(g.session.context());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.back().text, u"Exit");
    const plat::Rect exit = menu->items.back().rect;
    g.session.tap({(exit.left + exit.right) / 2, (exit.top + exit.bottom) / 2});
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
    EXPECT_TRUE(io.holding());
    io.clear();
}

}  // namespace
