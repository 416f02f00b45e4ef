// The rules from supplies to record, on supplies made in memory: the
// boundaries that fixture trees would need a folder each for.
#include "power/sysfs_status.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "record_fields.h"

namespace plat {
namespace {

using Attrs = std::initializer_list<std::pair<Prop, const char *>>;

struct Supplies {
    std::vector<std::string> names;
    std::vector<SupplyValues> values;

    Supplies &add(const char *name, Attrs attrs) {
        names.emplace_back(name);
        SupplyValues v;
        for (const auto &[p, text] : attrs) v.set(p, std::string(text) + "\n");
        values.push_back(v);
        return *this;
    }

    SYSTEM_POWER_STATUS_EX2 status() const {
        std::vector<NamedSupply> list;
        for (size_t i = 0; i < names.size(); ++i) list.push_back({names[i], &values[i]});
        return status_of(list);
    }
};

struct FlagCase {
    const char *capacity;  // nullptr: none
    const char *status;    // nullptr: none
    int flag;
    int percent;
};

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

void PrintTo(const FlagCase &c, std::ostream *os) {
    *os << "capacity " << (c.capacity ? c.capacity : "none") << ", status " << (c.status ? c.status : "none");
}

class BatteryFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(BatteryFlag, FollowsCapacityAndCharging) {
    const FlagCase &c = GetParam();
    Supplies s;
    s.add("BAT0", {{Prop::Type, "Battery"}});
    if (c.capacity) s.values[0].set(Prop::Capacity, c.capacity);
    if (c.status) s.values[0].set(Prop::Status, c.status);
    const auto r = s.status();
    EXPECT_EQ(int(r.BatteryFlag), c.flag);
    EXPECT_EQ(int(r.BatteryLifePercent), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Capacity, BatteryFlag, testing::ValuesIn(kFlagCases));

struct LineCase {
    const char *name;
    Supplies supplies;
    int ac;
};

std::vector<LineCase> line_cases() {
    const Attrs discharging = {{Prop::Type, "Battery"}, {Prop::Status, "Discharging"}};
    const Attrs charging = {{Prop::Type, "Battery"}, {Prop::Status, "Charging"}};
    return {
        {"NothingTells", Supplies().add("BAT0", {{Prop::Type, "Battery"}}), 255},
        {"NoSuppliesAtAll", Supplies(), 255},
        {"MainsOnline", Supplies().add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "1"}}), 1},
        {"MainsOfflineOverridesCharging",
         Supplies().add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "0"}}).add("BAT0", charging), 0},
        {"AnyOnlineWins",
         Supplies()
             .add("AC", {{Prop::Type, "Mains"}, {Prop::Online, "0"}})
             .add("usb", {{Prop::Type, "USB_C"}, {Prop::Online, "1"}}),
         1},
        {"ProgrammableChargerIsOnline", Supplies().add("pd", {{Prop::Type, "USB_PD"}, {Prop::Online, "2"}}), 1},
        {"WirelessOnline", Supplies().add("wlc", {{Prop::Type, "Wireless"}, {Prop::Online, "1"}}), 1},
        {"UnreportedChargerFallsToStatus", Supplies().add("AC", {{Prop::Type, "Mains"}}).add("BAT0", charging), 1},
        {"DeviceChargerIgnored",
         Supplies()
             .add("pad-dock", {{Prop::Type, "USB"}, {Prop::Scope, "Device"}, {Prop::Online, "1"}})
             .add("BAT0", discharging),
         0},
        {"BatteryOnlineIsNotMains",
         Supplies().add("hid-battery", {{Prop::Type, "Battery"}, {Prop::Online, "1"}, {Prop::Scope, "Device"}}),
         255},
        {"UpsIsNotMains", Supplies().add("ups", {{Prop::Type, "UPS"}, {Prop::Online, "1"}}), 255},
        {"Full", Supplies().add("BAT0", {{Prop::Type, "Battery"}, {Prop::Status, "Full"}}), 1},
        {"NotCharging", Supplies().add("BAT0", {{Prop::Type, "Battery"}, {Prop::Status, "Not charging"}}), 1},
        {"Discharging", Supplies().add("BAT0", discharging), 0},
        {"AbsentBatteryTellsNothing",
         Supplies().add("BAT0", {{Prop::Type, "Battery"}, {Prop::Present, "0"}, {Prop::Status, "Charging"}}), 255},
    };
}

void PrintTo(const LineCase &c, std::ostream *os) {
    *os << c.name;
}

class LineStatus : public testing::TestWithParam<LineCase> {};

TEST_P(LineStatus, ComesFromChargersThenBattery) {
    EXPECT_EQ(int(GetParam().supplies.status().ACLineStatus), GetParam().ac);
}

INSTANTIATE_TEST_SUITE_P(Supplies, LineStatus, testing::ValuesIn(line_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SysfsStatus, ChoosesFirstSystemBatteryByName) {
    Supplies s;
    s.add("BAT2", {{Prop::Type, "Battery"}, {Prop::Capacity, "20"}})
        .add("BAT1", {{Prop::Type, "Battery"}, {Prop::Capacity, "10"}})
        .add("BAT0", {{Prop::Type, "Battery"}, {Prop::Capacity, "90"}, {Prop::Present, "0"}})
        .add("AAA-mouse", {{Prop::Type, "Battery"}, {Prop::Capacity, "70"}, {Prop::Scope, "Device"}});
    EXPECT_EQ(int(s.status().BatteryLifePercent), 10);
}

TEST(SysfsStatus, ConvertsUnitsAndKeepsSigns) {
    Supplies s;
    s.add("BAT0", {{Prop::Type, "Battery"},
                   {Prop::VoltageNow, "3850999"},
                   {Prop::CurrentNow, "-1234567"},
                   {Prop::Temp, "-52"},
                   {Prop::Technology, "Li-poly"}});
    const auto f = test::fields_of(s.status());
    EXPECT_EQ(f.mv, 3850u);
    EXPECT_EQ(f.current_ma, -1234);
    EXPECT_EQ(f.temperature, -52);
    EXPECT_EQ(f.chemistry, 0x05);
}

TEST(SysfsStatus, VoltageFallsBackToAverageThenZero) {
    Supplies avg, none, wild;
    avg.add("BAT0", {{Prop::Type, "Battery"}, {Prop::VoltageNow, "junk"}, {Prop::VoltageAvg, "3700000"}});
    none.add("BAT0", {{Prop::Type, "Battery"}});
    wild.add("BAT0", {{Prop::Type, "Battery"},
                      {Prop::VoltageNow, "-5"},
                      {Prop::CurrentNow, "9999999999999"},
                      {Prop::Temp, "3000000000"}});
    EXPECT_EQ(avg.status().BatteryVoltage, 3700u);
    EXPECT_EQ(none.status().BatteryVoltage, 0u);
    const auto w = test::fields_of(wild.status());
    EXPECT_EQ(w.mv, 0u);
    EXPECT_EQ(w.current_ma, 0);
    EXPECT_EQ(w.temperature, 0);
}

TEST(SysfsStatus, UeventNeedsItsName) {
    SupplyValues v;
    EXPECT_FALSE(parse_uevent("POWER_SUPPLY_TYPE=Battery\n", v));
    EXPECT_TRUE(parse_uevent("DEVTYPE=power_supply\nPOWER_SUPPLY_NAME=BAT0\n", v));
}

TEST(SysfsStatus, UeventIgnoresCutOffLineAndLookalikeKeys) {
    SupplyValues v;
    ASSERT_TRUE(parse_uevent("POWER_SUPPLY_NAME=BAT0\n"
                             "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=3000000\n"
                             "POWER_SUPPLY_CAPACITY_LEVEL=Normal\n"
                             "POWER_SUPPLY_CAPACITY=4",
                             v));
    EXPECT_EQ(v.voltage_now, std::nullopt);
    EXPECT_EQ(v.capacity, std::nullopt);
}

}  // namespace
}  // namespace plat
