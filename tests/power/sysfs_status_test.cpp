// The rules from supplies to record, on supplies made in memory: the
// boundaries that fixture trees would need a folder each for.
#include "sysfs_status.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "power/status_record.h"
#include "record_fields.h"
#include "sysfs_battery.h"

namespace plat {
namespace {

using Attrs = std::initializer_list<std::pair<Prop, const char *>>;

// Builds a set of supplies by chained calls. `names` and `values` grow together, and index i is
// the same supply in both.
struct Supplies {
    std::vector<std::string> names;
    std::vector<SupplyValues> values;

    Supplies &add(const char *name, Attrs attrs) {
        names.emplace_back(name);
        SupplyValues v;
        // The newline is how an attribute file ends, so set() has to cope with it here. The texts
        // that battery() and the tests set directly come without one.
        for (const auto &[p, text] : attrs) v.set(p, std::string(text) + "\n");
        values.push_back(v);
        return *this;
    }
    // A system battery at 3.8 V unless `attrs` say otherwise.
    Supplies &battery(const char *name, Attrs attrs = {}) {
        add(name, {{Prop::Type, "Battery"}, {Prop::VoltageNow, "3800000"}});
        // Set after the defaults, so an attribute given here replaces the default one: a row with
        // its own VoltageNow does not keep the 3.8 V.
        for (const auto &[p, text] : attrs) values.back().set(p, text);
        return *this;
    }

    // The entries point into `values`, so the list is good only until the next add(), which may
    // move the vector's storage. The last member numbers the supplies from 1, which gives each a
    // different number.
    std::vector<NamedSupply> list() const {
        std::vector<NamedSupply> list;
        for (size_t i = 0; i < names.size(); ++i) list.push_back({names[i], &values[i], i + 1});
        return list;
    }

    // As the sysfs source makes it at its first read.
    std::optional<SYSTEM_POWER_STATUS_EX2> read(int cells = 0) const {
        const auto l = list();
        // Made anew for each call, so no battery or cell count is remembered from one call to the
        // next.
        FollowedBattery followed(cells);
        const NamedSupply *b = followed.choose(l);
        // Empty both when there is no battery and when the battery has no usable voltage. The cell
        // count is then a mere 1, and status_of() tells the two apart by `b`: the first is a
        // successful query, the second a failed one.
        const auto pack = b ? pack_voltage(*b->values) : std::nullopt;
        return status_of(l, b, pack ? followed.cells(*b, *pack) : 1);
    }
    SYSTEM_POWER_STATUS_EX2 status() const {
        const auto r = read();
        // A failed query is reported here, yet the caller still gets a record to compare, so the
        // test runs on to its other checks.
        EXPECT_TRUE(r) << "the query failed";
        return r.value_or(unknown_status());
    }
};

// A null member leaves the attribute unset, which is not the same as setting it to an empty text.
struct FlagCase {
    const char *capacity;  // nullptr: none
    const char *status;    // nullptr: none
    int flag;
    int percent;
};

// The rows sit on both sides of each boundary: 67 and up is high, 33 to 66 has no level flag, 5 to
// 32 is low, and 4 or less is critical. Percentages are clamped, so 250 gives 100 and -3 gives 0.
// Charging is added to the level, as in "2", which is critical and charging. Without a capacity
// the percentage is 255, and the flag is unknown unless the status says something.
const FlagCase kFlagCases[] = {
    {"100", "Discharging", BATTERY_FLAG_HIGH, 100},
    {"67", "Discharging", BATTERY_FLAG_HIGH, 67},
    {"66", "Discharging", 0, 66},
    {"33", "Discharging", 0, 33},
    {"32", "Discharging", BATTERY_FLAG_LOW, 32},
    {"5", "Discharging", BATTERY_FLAG_LOW, 5},
    {"4", "Discharging", BATTERY_FLAG_CRITICAL, 4},
    {"0", "Discharging", BATTERY_FLAG_CRITICAL, 0},
    {"-3", "Discharging", BATTERY_FLAG_CRITICAL, 0},
    {"250", nullptr, BATTERY_FLAG_HIGH, 100},
    {"80", "Charging", BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 80},
    {"2", "Charging", BATTERY_FLAG_CRITICAL | BATTERY_FLAG_CHARGING, 2},
    {"50", "Full", 0, 50},
    {"50", "Not charging", 0, 50},
    {nullptr, "Charging", BATTERY_FLAG_CHARGING, 255},
    {nullptr, "Discharging", 0, 255},
    {nullptr, "Unknown", BATTERY_FLAG_UNKNOWN, 255},
    {nullptr, nullptr, BATTERY_FLAG_UNKNOWN, 255},
};

// GoogleTest finds this by the argument's type and uses it to describe a failed case. Null texts
// are replaced because streaming a null char pointer is undefined.
void PrintTo(const FlagCase &c, std::ostream *os) {
    *os << "capacity " << (c.capacity ? c.capacity : "none") << ", status " << (c.status ? c.status : "none");
}

class BatteryFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(BatteryFlag, FollowsCapacityAndCharging) {
    const FlagCase &c = GetParam();
    Supplies s;
    // The default voltage lets the query succeed, so the flag can be judged even in rows that set
    // nothing.
    s.battery("BAT0");
    if (c.capacity) s.values[0].set(Prop::Capacity, c.capacity);
    if (c.status) s.values[0].set(Prop::Status, c.status);
    const auto r = s.status();
    EXPECT_EQ(int(r.BatteryFlag), c.flag);
    EXPECT_EQ(int(r.BatteryLifePercent), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Capacity, BatteryFlag, testing::ValuesIn(kFlagCases));

// Holds its supplies by value. Copying a case is fine, as pointers into the vectors are made only
// when list() is called on the copy.
struct LineCase {
    const char *name;
    Supplies supplies;
    int ac;
};

// Chargers speak first. One online is enough for 1, and a value of 2 counts as online; if those
// that report are all offline the answer is 0, even with a charging battery. Only when no charger
// reports does the battery decide: Charging, Full and Not charging give 1, Discharging gives 0.
// With neither the answer is 255. Supplies of Device scope, batteries and a UPS do not count as
// chargers.
std::vector<LineCase> line_cases() {
    // An initializer_list owns nothing: the arrays behind these two last until the return, and
    // battery() has gone through them by then.
    const Attrs discharging = {{Prop::Status, "Discharging"}};
    const Attrs charging = {{Prop::Status, "Charging"}};
    return {
        {"NothingTells", Supplies().battery("BAT0"), 255},
        {"NoSuppliesAtAll", Supplies(), 255},
        {"MainsOnline", Supplies().add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "1"}}), 1},
        {"MainsOfflineOverridesCharging",
         Supplies().add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "0"}}).battery("BAT0", charging), 0},
        {"AnyOnlineWins",
         Supplies()
             .add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "0"}})
             .add("usb", {{Prop::Type, "USB_C"}, {Prop::Online, "1"}}),
         1},
        {"ProgrammableChargerIsOnline", Supplies().add("pd", {{Prop::Type, "USB_PD"}, {Prop::Online, "2"}}), 1},
        {"WirelessOnline", Supplies().add("wlc", {{Prop::Type, "Wireless"}, {Prop::Online, "1"}}), 1},
        {"UnreportedChargerFallsToStatus", Supplies().add("AC", {{Prop::Type, "Mains"}}).battery("BAT0", charging), 1},
        {"DeviceChargerIgnored",
         Supplies()
             .add("pad-dock", {{Prop::Type, "USB"}, {Prop::Scope, "Device"}, {Prop::Online, "1"}})
             .battery("BAT0", discharging),
         0},
        {"BatteryOnlineIsNotMains",
         Supplies().add("hid-battery", {{Prop::Type, "Battery"}, {Prop::Online, "1"}, {Prop::Scope, "Device"}}), 255},
        {"UpsIsNotMains", Supplies().add("ups", {{Prop::Type, "UPS"}, {Prop::Online, "1"}}), 255},
        {"Full", Supplies().battery("BAT0", {{Prop::Status, "Full"}}), 1},
        {"NotCharging", Supplies().battery("BAT0", {{Prop::Status, "Not charging"}}), 1},
        {"Discharging", Supplies().battery("BAT0", discharging), 0},
        {"AbsentBatteryTellsNothing", Supplies().battery("BAT0", {{Prop::Present, "0"}, {Prop::Status, "Charging"}}),
         255},
    };
}

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class LineStatus : public testing::TestWithParam<LineCase> {};

TEST_P(LineStatus, ComesFromChargersThenBattery) {
    EXPECT_EQ(int(GetParam().supplies.status().ACLineStatus), GetParam().ac);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Supplies, LineStatus, testing::ValuesIn(line_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Added out of order on purpose. AAA-mouse sorts first but belongs to a device, BAT0 is not
// present, and BAT1 comes before BAT2, so the 10 % of BAT1 is expected. No battery here has a
// status that could affect the choice.
TEST(SysfsStatus, ChoosesFirstSystemBatteryByName) {
    Supplies s;
    s.battery("BAT2", {{Prop::Capacity, "20"}})
        .battery("BAT1", {{Prop::Capacity, "10"}})
        .battery("BAT0", {{Prop::Capacity, "90"}, {Prop::Present, "0"}})
        .battery("AAA-mouse", {{Prop::Capacity, "70"}, {Prop::Scope, "Device"}});
    EXPECT_EQ(int(s.status().BatteryLifePercent), 10);
}

TEST(SysfsStatus, ConvertsUnitsAndKeepsSigns) {
    Supplies s;
    s.battery("BAT0", {{Prop::VoltageNow, "3850500"},
                       {Prop::CurrentNow, "-1234567"},
                       {Prop::Temp, "-52"},
                       {Prop::Technology, "Li-poly"}});
    const auto f = test::fields_of(s.status());
    EXPECT_EQ(f.mv, 3851u);  // to the nearest millivolt
    // Cut towards zero, unlike the voltage: -1234567 µA is -1234 mA, where rounding would give
    // -1235.
    EXPECT_EQ(f.current_ma, -1234);
    EXPECT_EQ(f.temperature, -52);
    EXPECT_EQ(f.chemistry, 0x05);
}

struct VoltageCase {
    const char *name;
    // A copy of an initializer_list shares the array of the original. The cases therefore have to
    // be built in a variable that lasts as long as the program, such as kVoltageCases; a function
    // returning them, like line_cases(), would leave the lists dangling.
    Attrs attrs;
    std::optional<uint32_t> mv;  // nothing: the query fails
};

// Voltage now, then average, then open circuit: the first that parses to a positive number is
// used. Zero and negative values count as no reading. The last row parses, as it just fits 64
// bits, but is too large for the record, so the query fails.
const VoltageCase kVoltageCases[] = {
    {"Now", {{Prop::VoltageNow, "3700000"}, {Prop::VoltageAvg, "3600000"}}, 3700},
    {"AverageWithoutNow", {{Prop::VoltageNow, "junk"}, {Prop::VoltageAvg, "3600000"}}, 3600},
    {"OpenCircuitLast", {{Prop::VoltageNow, "-5"}, {Prop::VoltageOcv, "3500000"}}, 3500},
    {"ZeroIsNoReading", {{Prop::VoltageNow, "0"}, {Prop::VoltageAvg, "3600000"}}, 3600},
    {"NoneAtAll", {{Prop::VoltageNow, ""}}, std::nullopt},
    {"OnlyNegative", {{Prop::VoltageNow, "-3700000"}, {Prop::VoltageAvg, "-1"}}, std::nullopt},
    {"TooBigForTheRecord", {{Prop::VoltageNow, "9223372036854775807"}}, std::nullopt},
};

void PrintTo(const VoltageCase &c, std::ostream *os) { *os << c.name; }

class Voltage : public testing::TestWithParam<VoltageCase> {};

TEST_P(Voltage, FallsBackToAverageThenOpenCircuitThenFails) {
    Supplies s;
    // Uses add() and not battery(), so that the row's voltages are the only ones the battery ever
    // had.
    s.add("BAT0", {{Prop::Type, "Battery"}});
    for (const auto &[p, text] : GetParam().attrs) s.values[0].set(p, text);
    // One cell is forced, so the pack voltage reaches the record undivided: 3700000 µV gives 3700.
    const auto r = s.read(1);
    ASSERT_EQ(r.has_value(), GetParam().mv.has_value());
    if (r) {
        EXPECT_EQ(r->BatteryVoltage, *GetParam().mv);
    }
}

INSTANTIATE_TEST_SUITE_P(Battery, Voltage, testing::ValuesIn(kVoltageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SysfsStatus, NoBatteryIsASuccessfulQuery) {
    Supplies s;
    s.add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "1"}});
    const auto r = s.read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BatteryFlag, BATTERY_FLAG_NO_BATTERY);
    EXPECT_EQ(r->BatteryVoltage, 0u);
}

// The voltage stays at the default, so the query succeeds and only the odd values suffer.
// 9999999999999 µA would be 9999999999 mA, and 3000000000 is above 2147483647, so neither fits a
// signed 32-bit number and both read as 0. The capacity is clamped to 100 instead.
TEST(SysfsStatus, OutOfRangeNumbersAreUnknown) {
    Supplies s;
    s.battery("BAT0",
              {{Prop::CurrentNow, "9999999999999"}, {Prop::Temp, "3000000000"}, {Prop::Capacity, "99999999999"}});
    const auto w = test::fields_of(s.status());
    EXPECT_EQ(w.current_ma, 0);
    EXPECT_EQ(w.temperature, 0);
    EXPECT_EQ(w.percent, 100);
}

// The name line is what marks a text as a supply's uevent; a type alone is not enough, and unknown
// lines such as DEVTYPE are passed over.
TEST(SysfsStatus, UeventNeedsItsName) {
    SupplyValues v;
    EXPECT_FALSE(parse_uevent("POWER_SUPPLY_TYPE=Battery\n", v));
    EXPECT_TRUE(parse_uevent("DEVTYPE=power_supply\nPOWER_SUPPLY_NAME=BAT0\n", v));
}

// Keys have to match whole, up to the equals sign. VOLTAGE_NOW_X and CAPACITY_LEVEL both begin
// with a known key, and a prefix match would take 3000000 as the voltage or find a capacity where
// there is none.
TEST(SysfsStatus, UeventKeepsLastLineWithoutNewlineAndIgnoresLookalikeKeys) {
    SupplyValues v;
    ASSERT_TRUE(
        parse_uevent("POWER_SUPPLY_NAME=BAT0\n"
                     "POWER_SUPPLY_VOLTAGE_NOW_X=3000000\n"
                     "POWER_SUPPLY_CAPACITY_LEVEL=Normal\n"
                     "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=11100000\n"
                     "POWER_SUPPLY_VOLTAGE_NOW=11400000",
                     v));
    EXPECT_EQ(v.voltage_now, 11400000);
    EXPECT_EQ(v.voltage_min_design, 11100000);
    EXPECT_EQ(v.capacity, std::nullopt);
}

// Every key of the table is found, those that share a length too, and the
// parse stops once it has the name and what it was asked for.
TEST(SysfsStatus, UeventTakesEachKeyAndStopsOnceItHasEnough) {
    std::string text = "POWER_SUPPLY_NAME=BAT0\n";
    for (const PropName &p : kPropNames) text += "POWER_SUPPLY_" + std::string(p.key) + "=1\n";
    SupplyValues all;
    ASSERT_TRUE(parse_uevent(text, all));
    EXPECT_EQ(all.seen, kEveryProp);
    EXPECT_EQ(all.charge_full_design, 1);
    EXPECT_EQ(all.voltage_ocv, 1);

    SupplyValues some;
    ASSERT_TRUE(parse_uevent(text, some, bit(Prop::VoltageNow) | bit(Prop::Status)));
    EXPECT_EQ(some.voltage_now, 1);
    EXPECT_EQ(some.seen & bit(Prop::CurrentNow), 0u) << "it read on past what it needed";
    // What it needs before the name does not end it: the name is needed too.
    EXPECT_TRUE(parse_uevent("POWER_SUPPLY_VOLTAGE_NOW=1\nPOWER_SUPPLY_NAME=BAT0\n", some, bit(Prop::VoltageNow)));
}

}  // namespace
}  // namespace plat
