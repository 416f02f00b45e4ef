// The power-supply tree read as it stands: fixture trees, trees that change
// while they are read, and the faults a tree can throw at the reader.
#include "sysfs_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "alloc_counter.h"
#include "faulty_io.h"
#include "fixture_path.h"
#include "record_fields.h"
#include "temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using test::Fields;

using test::fixture;

struct TreeCase {
    const char *tree;
    Fields expected;
};

constexpr int kNone = BATTERY_FLAG_NO_BATTERY;
constexpr int kLow = BATTERY_FLAG_LOW;

// Voltages are per cell: 15.2 V over four cells is 3800, and 7.4 V over two is 3700. What a tree
// does not tell is 255 for line status, flag and percentage, 0xFF for chemistry, and 0 for current
// and temperature. A tree without a battery is still a successful read, with a voltage of 0.
const TreeCase kTrees[] = {
    {"laptop", {0, 0, 57, 3950, 1534, 0, 0x04}},        // 11.85 V, three cells by design
    {"laptop_2cell", {0, kLow, 20, 3700, 0, 0, 0x04}},  // 7.4 V, no design voltage
    {"laptop_3cell", {0, 0, 50, 3800, 0, 0, 0x04}},     // 11.4 V, 11.1 V design
    {"laptop_4cell", {0, 0, 40, 3800, 0, 0, 0x05}},     // 15.2 V, 17.2 V full design, no AC
    {"laptop_avg", {0, 0, 45, 3800, 0, 0, 0xFF}},       // voltage_avg only
    {"dual", {0, kLow, 30, 3700, 0, 0, 0xFF}},          // the discharging one of two
    {"old_kernel_charging", {1, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 100, 4200, 0, 0, 0x05}},
    {"phone", {255, 255, 255, 3850, 0, 0, 0xFF}},
    {"no_battery", {1, kNone, 255, 0, 0, 0, 0xFF}},
    {"peripheral_only", {255, kNone, 255, 0, 0, 0, 0xFF}},
    {"several", {1, BATTERY_FLAG_CRITICAL, 3, 3633, 0, 318, 0x04}},
    {"broken", {1, BATTERY_FLAG_CHARGING, 255, 3700, -450, -52, 0xFF}},
    {"garbage_uevent", {1, 0, 255, 3650, 0, 250, 0xFF}},
};

void PrintTo(const TreeCase &c, std::ostream *os) { *os << c.tree; }

class SysfsFixture : public testing::TestWithParam<TreeCase> {};

// Reads the same tree three times: first from nothing, then one second later, then once a new
// listing is due. The whole records are compared byte by byte, so a member that differs between
// the three paths shows up even if Fields does not cover it.
TEST_P(SysfsFixture, GivesRecord) {
    SysfsTree tree(fixture(GetParam().tree));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(tree.read(s, 0));
    EXPECT_EQ(test::fields_of(s), GetParam().expected);
    EXPECT_EQ(s.BatteryLifeTime, BATTERY_LIFE_UNKNOWN);
    // Read again through the descriptors kept open, and after a listing.
    SYSTEM_POWER_STATUS_EX2 again = test::sentinel_record();
    ASSERT_TRUE(tree.read(again, 1000));
    EXPECT_TRUE(test::same_bytes(s, again));
    // The first listing was at 0, so by this time the next one is overdue.
    ASSERT_TRUE(tree.read(again, 1000 + SysfsTree::kRelistEvery));
    EXPECT_TRUE(test::same_bytes(s, again));
}

INSTANTIATE_TEST_SUITE_P(Fixture, SysfsFixture, testing::ValuesIn(kTrees),
                         [](const auto &info) { return std::string(info.param.tree); });

// A battery that gives no voltage makes the read fail, unlike a tree with no battery. The caller's
// record has to keep every byte it had.
TEST(Sysfs, BatteryWithoutVoltageFailsAndLeavesRecord) {
    SysfsTree tree(fixture("no_voltage"));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    EXPECT_FALSE(tree.read(s, 0));
    EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));
}

TEST(Sysfs, CellCountCanBeForced) {
    // The pack's 11.85 V divided by the forced count: 11850, 3950 and 5925. A forced count wins
    // over the three cells that the design voltage would give.
    for (const auto &[cells, mv] : {std::pair{1, 11850u}, {3, 3950u}, {2, 5925u}}) {
        SysfsTree tree(fixture("laptop"), cells);
        SYSTEM_POWER_STATUS_EX2 s{};
        ASSERT_TRUE(tree.read(s, 0));
        EXPECT_EQ(s.BatteryVoltage, mv) << cells << " cells";
    }
    // A forced three gives the same 4200 as the count made without help in kTrees, so the pack
    // stands at 12.6 V.
    SysfsTree no_design(fixture("old_kernel_charging"), 3);
    SYSTEM_POWER_STATUS_EX2 s{};
    ASSERT_TRUE(no_design.read(s, 0));
    EXPECT_EQ(s.BatteryVoltage, 4200u);
}

TEST(Sysfs, OpensOnlyRegularFilesAndNeverWaitsToOpen) {
    test::TempDir dir;
    dir.write("attr", "1\n");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);  // no writer: a blocking open would wait for one
    // Reached through a link, and endless to read: a reader that took it for an attribute would
    // never come to its end.
    fs::create_symlink("/dev/zero", dir.path() / "device");
    fs::create_directory(dir.path() / "folder");
    // The files are opened by name relative to this folder descriptor, the way the calls below
    // pass it.
    const int at = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    FileId id;
    const int fd = real_sysfs_io().open(at, "attr", id);
    EXPECT_GE(fd, 0);
    // open() also fills in the file's identity; a real inode number shows that it did.
    EXPECT_NE(id.ino, 0u);
    // Without this flag a program started by the host would inherit the descriptor.
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    ::close(fd);
    for (const char *odd : {"fifo", "device", "folder"}) {
        // Cleared first, so the EINVAL checked below must come from this very call.
        errno = 0;
        EXPECT_EQ(real_sysfs_io().open(at, odd, id), -1) << odd;
        EXPECT_EQ(errno, EINVAL) << odd;
    }
    ::close(at);
}

// A missing class folder is a failure and not "no battery", although
// SysfsSource::finds_no_battery() answers true for one.
TEST(Sysfs, NoClassFolderFailsAndLeavesRecord) {
    test::TempDir dir;
    SysfsTree tree((dir.path() / "power_supply").string());
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    EXPECT_FALSE(tree.read(s, 0));
    EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));
}

// A copy of a fixture tree that the test may change between reads; each
// read comes a listing's interval after the one before unless told.
class SysfsLive : public testing::Test {
protected:
    // Called from the test body, so tree_ is built while its folder does not exist yet and has to
    // find it at a later read.
    void copy(const std::string &tree) { fs::copy(fixture(tree), root(), fs::copy_options::recursive); }
    fs::path root() const { return dir_.path() / "power_supply"; }
    // Supplies the name line, without which the text would not be accepted as a uevent, and the
    // type that makes it a battery.
    std::string battery_uevent(const char *name, const std::string &rest) {
        return std::string("POWER_SUPPLY_NAME=") + name + "\nPOWER_SUPPLY_TYPE=Battery\n" + rest;
    }

    std::optional<Fields> try_read(std::optional<Millis> at = std::nullopt) {
        // Without a time, the clock jumps by a whole listing interval, so changes to the folders
        // are noticed. With read(now_ + 1000) no listing is due, and only changes inside known
        // files can be seen. The time given is kept and later reads count from it.
        now_ = at ? *at : now_ + SysfsTree::kRelistEvery;
        SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
        if (!tree_.read(s, now_)) {
            EXPECT_TRUE(test::same_bytes(s, test::sentinel_record())) << "a failed read changed the record";
            return std::nullopt;
        }
        return test::fields_of(s);
    }
    // For reads that should succeed. A failure is reported, and an empty Fields is returned so
    // that the test can carry on.
    Fields read(std::optional<Millis> at = std::nullopt) {
        const auto f = try_read(at);
        EXPECT_TRUE(f) << "the read failed";
        return f.value_or(Fields{});
    }

    // Declared before tree_, whose initializer calls root() and so needs this folder to exist
    // already.
    test::TempDir dir_;
    Millis now_ = 0;
    SysfsTree tree_{root().string()};
};

TEST_F(SysfsLive, SeesValuesChangeInPlace) {
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
    // The new text leaves out current and technology, so those turn to 0 and 0xFF. The laptop's
    // attribute files still hold them, but they are not consulted while the uevent is good. 11.9 V
    // over three cells is 3966.7, rounded to 3967.
    dir_.write("power_supply/BAT0/uevent",
               battery_uevent("BAT0",
                              "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CAPACITY=58\n"
                              "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=11100000\nPOWER_SUPPLY_VOLTAGE_NOW=11900000\n"));
    dir_.write("power_supply/AC/uevent", "POWER_SUPPLY_NAME=AC\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n");
    // In place, as sysfs changes: seen at once, without a listing.
    EXPECT_EQ(read(now_ + 1000), (Fields{1, BATTERY_FLAG_CHARGING, 58, 3967, 0, 0, 0xFF}));
}

TEST_F(SysfsLive, FollowsBatteryThatGoesAndComesBack) {
    copy("laptop");
    EXPECT_EQ(read().flag, 0);
    fs::remove_all(root() / "BAT0");
    // Line status stays 0, since the AC supply is still there and offline.
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_NO_BATTERY, 255, 0, 0, 0, 0xFF}));
    fs::copy(fixture("laptop/BAT0"), root() / "BAT0", fs::copy_options::recursive);
    // Replaces the uevent that was just copied, so that the new values cannot be mistaken for ones
    // remembered from before. 11.1 V counts as three cells even without a design voltage.
    dir_.write("power_supply/BAT0/uevent",
               battery_uevent("BAT0", "POWER_SUPPLY_CAPACITY=20\nPOWER_SUPPLY_VOLTAGE_NOW=11100000\n"));
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_LOW, 20, 3700, 0, 0, 0xFF}));
}

TEST_F(SysfsLive, RereadsSupplyReplacedBetweenReads) {
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
    // Made before the old one goes, so it cannot get the old one's inode; the
    // files kept open from the old one would still read its values.
    dir_.write("power_supply/BAT0.new/uevent",
               battery_uevent("BAT0", "POWER_SUPPLY_CAPACITY=90\nPOWER_SUPPLY_VOLTAGE_NOW=8000000\n"));
    fs::remove_all(root() / "BAT0");
    // A rename does not replace a folder that still has files in it, so the old one had to be
    // removed first.
    fs::rename(root() / "BAT0.new", root() / "BAT0");
    // Another pack: its cells are counted afresh (two, not the old three).
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_HIGH, 90, 4000, 0, 0, 0xFF}));
}

// The folder and its file stay the same and no listing is due, so the changed design voltage alone
// must cause the new count.
TEST_F(SysfsLive, CountsCellsAgainForAPackWithAnotherDesignVoltage) {
    copy("laptop_3cell");
    EXPECT_EQ(read().mv, 3800u);
    dir_.write("power_supply/BAT0/uevent",
               battery_uevent("BAT0", "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=7400000\nPOWER_SUPPLY_VOLTAGE_NOW=7600000\n"));
    // 7.6 V over two cells. Keeping the three cells from before would give 2533.
    EXPECT_EQ(read(now_ + 1000).mv, 3800u);
    dir_.write("power_supply/BAT0/uevent",
               battery_uevent("BAT0", "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=15200000\nPOWER_SUPPLY_VOLTAGE_NOW=15600000\n"));
    // 15.6 V over four cells; the two from the last read would give 7800.
    EXPECT_EQ(read(now_ + 1000).mv, 3900u);
}

TEST_F(SysfsLive, FollowsFolderRemovedAndRestored) {
    copy("no_battery");
    EXPECT_EQ(read().ac, 1);
    fs::remove_all(root());
    // The read fails while the folder is gone, and the same tree object must recover below once it
    // is back.
    EXPECT_EQ(try_read(), std::nullopt);
    copy("laptop");
    EXPECT_EQ(read().percent, 57);
}

TEST_F(SysfsLive, FindsTheBatteryAfterTwentySuppliesAndAnyNumberOfBatteries) {
    fs::create_directory(root());
    for (int i = 0; i < 20; ++i) {
        // Twenty offline chargers that sort before the battery, so a reader with a small fixed
        // number of places would never get to it.
        const std::string name = "ADP" + std::to_string(10 + i);
        dir_.write("power_supply/" + name + "/uevent",
                   "POWER_SUPPLY_NAME=" + name + "\nPOWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=0\n");
    }
    dir_.write("power_supply/BAT9/uevent",
               battery_uevent("BAT9", "POWER_SUPPLY_CAPACITY=9\nPOWER_SUPPLY_VOLTAGE_NOW=3700000\n"));
    EXPECT_EQ(read(), (Fields{0, BATTERY_FLAG_LOW, 9, 3700, 0, 0, 0xFF}));
    // Made last-first, so the listing order is not the name order.
    for (int i = 39; i >= 0; --i) {
        // Two digits throughout, so that text order is number order. BAT10 has 50 %, BAT11 has 51
        // %, and so on up to BAT49 with 89 %.
        const std::string name = "BAT" + std::to_string(10 + i);
        dir_.write("power_supply/" + name + "/uevent",
                   battery_uevent(name.c_str(), "POWER_SUPPLY_CAPACITY=" + std::to_string(50 + i) +
                                                    "\nPOWER_SUPPLY_VOLTAGE_NOW=3700000\n"));
    }
    // BAT9 sorts after all of these as text. With it gone the choice falls to the first by name,
    // BAT10, and after that to BAT11.
    fs::remove_all(root() / "BAT9");
    EXPECT_EQ(read().percent, 50);
    fs::remove_all(root() / "BAT10");
    EXPECT_EQ(read().percent, 51);
}

TEST_F(SysfsLive, ListsTheFolderOnlyNowAndThenOrAfterAFailedRead) {
    test::FaultyIo &io = test::FaultyIo::get();
    io.clear();
    // A tree of its own on the counting I/O; tree_ would leave nothing to count.
    SysfsTree tree(root().string(), 0, io.io());
    copy("laptop");
    SYSTEM_POWER_STATUS_EX2 s{};
    ASSERT_TRUE(tree.read(s, 0));
    // One listing may take several calls, so the checks below compare multiples of this number and
    // do not expect 1.
    const int first = io.lists();
    EXPECT_GT(first, 0);
    // Stops short of the interval: every read here must make do with the files already known.
    for (Millis t = 1000; t < SysfsTree::kRelistEvery; t += 1000) ASSERT_TRUE(tree.read(s, t));
    EXPECT_EQ(io.lists(), first);
    ASSERT_TRUE(tree.read(s, SysfsTree::kRelistEvery));
    EXPECT_EQ(io.lists(), 2 * first);
    // The failing charger does not fail the read, because the battery can still be read.
    io.fail("AC/uevent", EIO);
    ASSERT_TRUE(tree.read(s, SysfsTree::kRelistEvery + 1));
    // Undoes the fault and also sets the call count back to zero.
    io.clear();
    ASSERT_TRUE(tree.read(s, SysfsTree::kRelistEvery + 2));
    // Exactly one listing, made by the last read only 2 ms after the regular one. The failed file
    // is what brought it forward.
    EXPECT_EQ(io.lists(), first);
}

TEST_F(SysfsLive, FindsAChargerWithAFolderOfItsOwnOnceTheBatteryCharges) {
    copy("laptop");
    EXPECT_EQ(read().ac, 0);
    const Millis listed = now_;
    // A USB-C charger: the mains supply stays offline, a new one comes online.
    dir_.write("power_supply/ucsi-source-psy-USBC000:001/uevent",
               "POWER_SUPPLY_NAME=ucsi-source-psy-USBC000:001\nPOWER_SUPPLY_TYPE=USB\nPOWER_SUPPLY_ONLINE=1\n");
    EXPECT_EQ(read(listed + 1000).ac, 0) << "the folder was listed with no reason to";
    dir_.write("power_supply/BAT0/uevent",
               battery_uevent("BAT0", "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_VOLTAGE_NOW=11850000\n"));
    // Charging alone does not make this 1: the AC supply reports offline, and a charger's word
    // counts before the battery's status.
    EXPECT_EQ(read(listed + 2000).ac, 0);  // the change of status is seen here
    EXPECT_EQ(read(listed + 3000).ac, 1);  // and the charger at the next read, not a listing's interval later
}

TEST_F(SysfsLive, ReadsWithoutAllocating) {
    copy("several");
    // Copied under a name that sorts last, next to the batteries of the other tree.
    fs::copy(fixture("broken/BAT0"), root() / "BAT9", fs::copy_options::recursive);  // the fallback path too
    (void)read();  // the first read may allocate nothing either, but need not
    SYSTEM_POWER_STATUS_EX2 s{};
    // No assertion stands between the two counts, since one could allocate and be counted against
    // the reader.
    const long before = test::allocations();
    // A thousand reads, one second apart on the passed clock, so the span holds both reads with
    // and without a listing.
    for (int i = 1; i <= 1000; ++i) (void)tree_.read(s, now_ + i * 1000);  // listings among them
    const long made = test::allocations() - before;
    EXPECT_EQ(made, 0) << (test::counts_malloc() ? "operator new and malloc" : "operator new (malloc uncounted)");
}

// What a tree can do to the reader, each after a good first read of the
// laptop tree: the reading while the fault lasts (nothing: the query
// fails), and after it is undone.
struct Fault {
    const char *name;
    // Gets the temporary folder to write through and the root of the tree to remove, rename or
    // link in.
    std::function<void(test::TempDir &, const fs::path &)> make;
    std::optional<Fields> during;
    std::function<void(test::TempDir &, const fs::path &)> undo;
};

const Fields kGood{0, 0, 57, 3950, 1534, 0, 0x04};
const Fields kNoBattery{0, BATTERY_FLAG_NO_BATTERY, 255, 0, 0, 0, 0xFF};
const Fields kFromAttributes{0, 0, 57, 3950, 1534, 0, 0x04};  // the same, from the attribute files

// The fault stays in the shared I/O until clear(), so each `undo` that follows one has to call it.
void fail(const char *file, int err) { test::FaultyIo::get().fail(file, err); }

// Undoes any of the faults made to BAT0, whether in the I/O or on disk, by clearing the first and
// copying the folder anew. It also serves the AC fault, which clear() alone ends. The battery
// comes back as a new folder, so descriptors kept from the old one are of no use.
void restore_bat0(test::TempDir &, const fs::path &root) {
    test::FaultyIo::get().clear();
    fs::remove_all(root / "BAT0");
    fs::copy(fixture("laptop/BAT0"), root / "BAT0", fs::copy_options::recursive);
}

// The old file goes first, as mkfifo() fails if the name exists. With no writer, a blocking open
// of the result would hang.
void fifo(const fs::path &p) {
    fs::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}

// Adds no newline after the voltage line, so a case can leave the last line unfinished. The 11.1 V
// design makes it three cells: 11.4 V gives 3800.
void bat0_uevent(test::TempDir &d, const std::string &voltage_line) {
    d.write("power_supply/BAT0/uevent",
            "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
            "POWER_SUPPLY_CAPACITY=57\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=11100000\n" +
                voltage_line);
}

using D = test::TempDir;
using P = fs::path;

const Fault kFaults[] = {
    {"BatteryFolderVanishes", [](D &, const P &r) { fs::remove_all(r / "BAT0"); }, kNoBattery, restore_bat0},
    {"UeventGone_ENODEV", [](D &, const P &) { fail("BAT0/uevent", ENODEV); }, kFromAttributes, restore_bat0},
    {"VoltageGone_ENODEV",
     [](D &, const P &) {
         fail("BAT0/uevent", ENODEV);
         fail("BAT0/voltage_now", ENODEV);
     },
     std::nullopt, restore_bat0},
    {"NoData_ENODATA",
     [](D &, const P &) {
         fail("BAT0/uevent", ENODATA);
         fail("BAT0/voltage_now", ENODATA);
     },
     std::nullopt, restore_bat0},
    {"Busy_EAGAIN",
     [](D &, const P &) {
         fail("BAT0/uevent", EAGAIN);
         fail("BAT0/voltage_now", EAGAIN);
     },
     std::nullopt, restore_bat0},
    {"AcBusy_EAGAIN", [](D &, const P &) { fail("AC/uevent", EAGAIN); }, kGood, restore_bat0},
    {"UeventIsAFifo", [](D &, const P &r) { fifo(r / "BAT0/uevent"); }, kFromAttributes, restore_bat0},
    {"EverythingIsAFifo",
     [](D &, const P &r) {
         for (const auto &e : fs::directory_iterator(r / "BAT0")) fifo(e.path());
     },
     kNoBattery, restore_bat0},  // nothing says it is a battery
    {"UeventIsADevice",
     [](D &, const P &r) {
         fs::remove(r / "BAT0/uevent");
         fs::create_symlink("/dev/zero", r / "BAT0/uevent");
     },
     kFromAttributes, restore_bat0},
    {"GarbageUevent", [](D &d, const P &) { d.write("power_supply/BAT0/uevent", "\x01\xff\xfe garbage\n\n=\n"); },
     kFromAttributes, restore_bat0},
    {"GarbageVoltage", [](D &d, const P &) { bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=12,1 V\n"); }, std::nullopt,
     restore_bat0},
    {"HugeVoltage", [](D &d, const P &) { bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=99999999999999999999\n"); },
     std::nullopt, restore_bat0},
    {"HugeButParsedVoltage", [](D &d, const P &) { bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=9223372036854775807\n"); },
     std::nullopt, restore_bat0},
    {"NegativeVoltage", [](D &d, const P &) { bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=-11850000\n"); }, std::nullopt,
     restore_bat0},
    {"HugeUevent",
     [](D &d, const P &) {
         bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=11850000\nPOWER_SUPPLY_MODEL_NAME=" + std::string(100000, 'x') +
                            "\nPOWER_SUPPLY_VOLTAGE_NOW=1\n");
     },
     Fields{0, 0, 57, 3950, 0, 0, 0xFF}, restore_bat0},
    {"NoFinalNewline", [](D &d, const P &) { bat0_uevent(d, "POWER_SUPPLY_VOLTAGE_NOW=11400000"); },
     Fields{0, 0, 57, 3800, 0, 0, 0xFF}, restore_bat0},
    {"MissingAcSupply", [](D &, const P &r) { fs::remove_all(r / "AC"); }, kGood,
     [](D &, const P &r) { fs::copy(fixture("laptop/AC"), r / "AC", fs::copy_options::recursive); }},
    {"UeventReplacedByRename",
     [](D &d, const P &r) {
         d.write("power_supply/BAT0/uevent.tmp",
                 "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                 "POWER_SUPPLY_CAPACITY=20\nPOWER_SUPPLY_VOLTAGE_NOW=11100000\n");
         fs::rename(r / "BAT0/uevent.tmp", r / "BAT0/uevent");
     },
     Fields{0, BATTERY_FLAG_LOW, 20, 3700, 0, 0, 0xFF}, restore_bat0},
    // A copy renamed into the folder's place, the old one gone: its open
    // files would read the old values for good.
    {"RootReplacedByRename",
     [](D &d, const P &r) {
         fs::copy(fixture("laptop"), P(r) += ".new", fs::copy_options::recursive);
         d.write("power_supply.new/BAT0/uevent",
                 "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                 "POWER_SUPPLY_CAPACITY=20\nPOWER_SUPPLY_VOLTAGE_NOW=11100000\n");
         fs::rename(r, P(r) += ".old");
         fs::rename(P(r) += ".new", r);
         fs::remove_all(P(r) += ".old");
     },
     Fields{0, BATTERY_FLAG_LOW, 20, 3700, 0, 0, 0xFF},
     [](D &, const P &r) {
         fs::copy(fixture("laptop"), P(r) += ".new", fs::copy_options::recursive);
         fs::rename(r, P(r) += ".old");
         fs::rename(P(r) += ".new", r);
         fs::remove_all(P(r) += ".old");
     }},
};

void PrintTo(const Fault &f, std::ostream *os) { *os << f.name; }

// Adds the parameter through WithParamInterface, because TestWithParam is itself a testing::Test
// and SysfsLive already brings that base.
class SysfsFault : public SysfsLive, public testing::WithParamInterface<Fault> {
protected:
    void TearDown() override { test::FaultyIo::get().clear(); }
    // Reads the same folder as the base's tree_, but through the I/O that can be told to fail.
    // Base members are built first, so root() can be used here.
    SysfsTree faulty_{root().string(), 0, test::FaultyIo::get().io()};
};

// Good read, fault, reads while it lasts, undo, good read. The first reading matters: only after
// it are there open files and remembered values that could wrongly outlive the fault.
TEST_P(SysfsFault, IsSurvivedAndForgotten) {
    const Fault &f = GetParam();
    test::FaultyIo::get().clear();
    copy("laptop");
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(faulty_.read(s, 0));
    // Ends the test if the start is not good, as the later comparisons would then mean nothing.
    ASSERT_EQ(test::fields_of(s), kGood);

    f.make(dir_, root());
    // Within a few seconds, whatever the fault.
    for (Millis t = 1000; t < SysfsTree::kRelistEvery; t += 1000) (void)faulty_.read(s, t);
    // Reset after the loop, so that only the next read is judged. The reads before it may go
    // either way.
    s = test::sentinel_record();
    // A listing is due at exactly this time, so faults that change the folder must have been
    // noticed by now.
    const bool ok = faulty_.read(s, SysfsTree::kRelistEvery);
    // Has to stop the test on a mismatch: the line below reads `during`, which is empty when a
    // failure is expected.
    ASSERT_EQ(ok, f.during.has_value());
    if (ok) EXPECT_EQ(test::fields_of(s), *f.during);
    else EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));

    f.undo(dir_, root());
    s = test::sentinel_record();
    // One interval later the next listing is due, and this single read has to bring everything
    // back.
    ASSERT_TRUE(faulty_.read(s, 2 * SysfsTree::kRelistEvery));
    EXPECT_EQ(test::fields_of(s), kGood);
}

INSTANTIATE_TEST_SUITE_P(Tree, SysfsFault, testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

// A copy of the tree renamed over it, as a container's or a test's root may
// be, is read within a few seconds, not only at the next listing.
TEST_F(SysfsLive, FollowsAFolderRenamedIntoItsPlaceWithinSeconds) {
    copy("laptop");
    ASSERT_EQ(read(0), kGood);
    const fs::path next = P(root()) += ".new", old = P(root()) += ".old";
    fs::copy(fixture("laptop"), next, fs::copy_options::recursive);
    dir_.write("power_supply.new/BAT0/uevent",
               battery_uevent("BAT0",
                              "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CAPACITY=20\n"
                              "POWER_SUPPLY_VOLTAGE_NOW=11100000\n"));
    fs::rename(root(), old);
    fs::rename(next, root());
    fs::remove_all(old);
    EXPECT_EQ(read(SysfsTree::kRootCheckEvery).mv, 3700u);
}

TEST_F(SysfsLive, SaysOnceWhatCannotBeReadAndHowManyCells) {
    test::FaultyIo &io = test::FaultyIo::get();
    io.clear();
    copy("laptop");
    SysfsTree tree(root().string(), 0, io.io());
    SYSTEM_POWER_STATUS_EX2 s{};
    ASSERT_TRUE(tree.read(s, 0));
    io.fail_open("BAT0/", EPERM);
    // Another folder in its place, so its files are opened afresh.
    fs::remove_all(root() / "BAT0");
    fs::copy(fixture("laptop/BAT0"), root() / "BAT0", fs::copy_options::recursive);
    for (Millis t = 1; t <= 3; ++t) EXPECT_FALSE(tree.read(s, t * SysfsTree::kRelistEvery)) << t;
    io.heal();
    ASSERT_TRUE(tree.read(s, 4 * SysfsTree::kRelistEvery));
    EXPECT_EQ(s.BatteryVoltage, 3950u);
    // However often it failed; and the pack, counted again, is not said again.
    EXPECT_EQ(io.said(), (std::vector<std::string>{
                             "voltrim: BAT0: 3 cells (from voltage_min_design)",
                             "voltrim: cannot read " + (root() / "BAT0/uevent").string() + ": Operation not permitted",
                         }));
    io.clear();
}

}  // namespace
}  // namespace plat
