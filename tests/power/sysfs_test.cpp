#include "power/sysfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "record_fields.h"
#include "temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using test::Fields;

std::string fixture(const std::string &name) {
    return std::string(VOLTRIM_POWER_FIXTURES) + "/" + name;
}

struct TreeCase {
    const char *tree;
    Fields expected;
};

constexpr int kNone = BATTERY_FLAG_NO_BATTERY;

const TreeCase kTrees[] = {
    {"laptop", {0, 0, 57, 11850, 1534, 0, 0x04}},
    {"old_kernel_charging", {1, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 100, 12600, 0, 0, 0x05}},
    {"phone", {255, 255, 255, 3850, 0, 0, 0xFF}},
    {"no_battery", {1, kNone, 255, 0, 0, 0, 0xFF}},
    {"peripheral_only", {255, kNone, 255, 0, 0, 0, 0xFF}},
    {"several", {1, BATTERY_FLAG_CRITICAL, 3, 10900, 0, 318, 0x04}},
    {"broken", {1, BATTERY_FLAG_CHARGING, 255, 3700, -450, -52, 0xFF}},
    {"garbage_uevent", {1, 0, 255, 3650, 0, 250, 0xFF}},
};

void PrintTo(const TreeCase &c, std::ostream *os) {
    *os << c.tree;
}

class SysfsTree : public testing::TestWithParam<TreeCase> {};

TEST_P(SysfsTree, GivesRecord) {
    SysfsSource source(fixture(GetParam().tree));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(source.read(s, 0));
    EXPECT_EQ(test::fields_of(s), GetParam().expected);
    EXPECT_EQ(s.BatteryLifeTime, BATTERY_LIFE_UNKNOWN);
    // Read again through the descriptors kept open: the same answer.
    SYSTEM_POWER_STATUS_EX2 again = test::sentinel_record();
    ASSERT_TRUE(source.read(again, 1000));
    EXPECT_TRUE(test::same_bytes(s, again));
}

INSTANTIATE_TEST_SUITE_P(Fixture, SysfsTree, testing::ValuesIn(kTrees),
                         [](const auto &info) { return std::string(info.param.tree); });

TEST(Sysfs, NoClassFolderFailsAndLeavesRecord) {
    test::TempDir dir;
    SysfsSource source((dir.path() / "power_supply").string());
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    EXPECT_FALSE(source.read(s, 0));
    EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));
}

// A copy of a fixture tree that the test may change between reads.
class SysfsLive : public testing::Test {
protected:
    void copy(const std::string &tree) {
        fs::copy(fixture(tree), root(), fs::copy_options::recursive);
    }
    fs::path root() const { return dir_.path() / "power_supply"; }

    Fields read() {
        SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
        EXPECT_TRUE(source_.read(s, 0));
        return test::fields_of(s);
    }

    test::TempDir dir_;
    SysfsSource source_{root().string()};
};

TEST_F(SysfsLive, SeesValuesChangeInPlace) {
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
    dir_.write("power_supply/BAT0/uevent",
               "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\n"
               "POWER_SUPPLY_CAPACITY=58\nPOWER_SUPPLY_VOLTAGE_NOW=11900000\n");
    dir_.write("power_supply/AC/uevent", "POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n");
    EXPECT_EQ(read(), (Fields{1, BATTERY_FLAG_CHARGING, 58, 11900, 0, 0, 0xFF}));
}

TEST_F(SysfsLive, FollowsBatteryThatGoesAndComesBack) {
    copy("laptop");
    EXPECT_EQ(read().flag, 0);
    fs::remove_all(root() / "BAT0");
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_NO_BATTERY, 255, 0, 0, 0, 0xFF}));
    fs::copy(fixture("laptop/BAT0"), root() / "BAT0", fs::copy_options::recursive);
    dir_.write("power_supply/BAT0/uevent", "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_CAPACITY=20\n");
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_LOW, 20, 0, 0, 0, 0xFF}));
}

TEST_F(SysfsLive, RereadsSupplyReplacedBetweenReads) {
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
    // Made before the old one goes, so it cannot get the old one's inode; the
    // files kept open from the old one would still read its values.
    dir_.write("power_supply/BAT0.new/uevent",
               "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_CAPACITY=90\n");
    fs::remove_all(root() / "BAT0");
    fs::rename(root() / "BAT0.new", root() / "BAT0");
    EXPECT_EQ(read().percent, 90);
}

TEST_F(SysfsLive, FollowsFolderRemovedAndRestored) {
    copy("no_battery");
    EXPECT_EQ(read().ac, 1);
    fs::remove_all(root());
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    EXPECT_FALSE(source_.read(s, 0));
    EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
}

TEST_F(SysfsLive, PicksFirstBatteryAmongMoreThanItFollows) {
    fs::create_directory(root());
    // Made last-first, so the listing order is not the name order.
    for (int i = 2 * SysfsSource::kMaxSupplies - 1; i >= 0; --i) {
        const std::string name = (i < 10 ? "BAT0" : "BAT") + std::to_string(i);
        dir_.write("power_supply/" + name + "/uevent", "POWER_SUPPLY_NAME=" + name +
                                                           "\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_CAPACITY=" +
                                                           std::to_string(50 + i) + "\n");
    }
    EXPECT_EQ(read().percent, 50);
    fs::remove_all(root() / "BAT00");
    EXPECT_EQ(read().percent, 51);
}

TEST_F(SysfsLive, ReadsWithoutAllocating) {
    copy("several");
    fs::copy(fixture("broken/BAT0"), root() / "BAT9", fs::copy_options::recursive);  // the fallback path too
    (void)read();  // the first read may allocate nothing either, but need not
    SYSTEM_POWER_STATUS_EX2 s{};
    const long before = test::allocations();
    for (int i = 0; i < 1000; ++i) (void)source_.read(s, i);
    const long made = test::allocations() - before;
    EXPECT_EQ(made, 0) << (test::counts_malloc() ? "operator new and malloc" : "operator new (malloc uncounted)");
}

}  // namespace
}  // namespace plat
