// The sysfs source as the layer uses it: reads on a thread of its own, so a
// driver that takes seconds to answer holds up neither the program nor its
// end.
#include "power/sysfs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "faulty_io.h"
#include "fixture_path.h"
#include "record_fields.h"
#include "temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using test::Fields;

using test::fixture;

// Fields run line status, flag, percent, millivolts per cell, milliamps, temperature, chemistry.
// The laptop's 11.85 V pack counts as three cells, hence 3950.
const Fields kLaptop{0, 0, 57, 3950, 1534, 0, 0x04};

class SlowDriver : public testing::Test {
protected:
    void SetUp() override {
        io().clear();
        fs::copy(fixture("laptop"), root(), fs::copy_options::recursive);
    }
    void TearDown() override { io().clear(); }
    static test::FaultyIo &io() { return test::FaultyIo::get(); }
    fs::path root() const { return dir_.path() / "power_supply"; }
    SysfsOptions options(Millis wait = 20, Millis stuck = 3000) const {
        return {root().string(), 0, wait, &io().io(), stuck};
    }

    // Waits (really) until the held read has started, or fails.
    void until_held() {
        // Gives up after 10000 naps of 1 ms, about ten seconds. The assertion then ends this
        // helper alone; the calling test goes on.
        for (int i = 0; i < 10000 && !io().holding(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(io().holding()) << "no read reached the held file";
    }

    test::TempDir dir_;
};

TEST_F(SlowDriver, FastReadsAreFresh) {
    SysfsSource source(options(10'000));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(source.read(s, 0));
    EXPECT_EQ(test::fields_of(s), kLaptop);
    // Without a design voltage, 3.7 V counts as one cell and gives 3700. The old count of three
    // would give 1233.
    dir_.write("power_supply/BAT0/uevent",
               "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
               "POWER_SUPPLY_VOLTAGE_NOW=3700000\n");
    ASSERT_TRUE(source.read(s, 1000));
    EXPECT_EQ(s.BatteryVoltage, 3700u);
}

TEST_F(SlowDriver, AnswersWithTheLastReadingUntilTheDriverDoes) {
    SysfsSource source(options());
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(source.read(s, 0));
    io().hold("BAT0/uevent");
    // Changed while the read is held, so that a late answer (3700) can be told from the last
    // reading (3950).
    dir_.write("power_supply/BAT0/uevent",
               "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
               "POWER_SUPPLY_VOLTAGE_NOW=3700000\n");
    for (Millis t = 1000; t <= 10'000; t += 1000) {
        // Reset each time, so a match proves that this read filled the record.
        s = test::sentinel_record();
        ASSERT_TRUE(source.read(s, t));
        EXPECT_EQ(test::fields_of(s), kLaptop) << "at " << t;
    }
    io().release();
    // Once the driver has answered, a read is fresh again.
    bool fresh = false;
    // Up to 1000 tries, 5 ms apart. The time passed in grows by one each try and so never runs
    // backwards.
    for (int i = 0; i < 1000 && !fresh; ++i) {
        ASSERT_TRUE(source.read(s, 11'000 + i));
        fresh = s.BatteryVoltage == 3700u;
        if (!fresh) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fresh);
}

// The program's reads a real tick apart (here a quarter of a second), as the
// gauge makes them: the reader reads ahead of each, and a change is taken
// within a read or two without any read waiting for the driver.
TEST_F(SlowDriver, PacedReadsTakeWhatTheReaderReadAhead) {
    SysfsSource source(options(0));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_FALSE(source.finds_no_battery());
    ASSERT_TRUE(source.read(s, 0));
    EXPECT_EQ(test::fields_of(s), kLaptop);
    Millis t = 0;
    const auto tick = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return source.read(s, t += 250);
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tick());
    dir_.write("power_supply/BAT0/uevent",
               "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
               "POWER_SUPPLY_VOLTAGE_NOW=3700000\n");
    ASSERT_TRUE(tick());
    ASSERT_TRUE(tick());
    EXPECT_EQ(s.BatteryVoltage, 3700u);
    // A driver that holds the read leaves the reading as it was, and a read
    // never waits for it.
    io().hold("BAT0/uevent");
    until_held();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tick());
        EXPECT_EQ(s.BatteryVoltage, 3700u);
    }
    io().release();
}

// A read stuck in the driver longer than a few seconds is a failed read:
// the record is left as it was until the driver answers.
TEST_F(SlowDriver, FailsWhileAReadIsStuckTooLong) {
    SysfsSource source(options(20, 500));
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(source.read(s, 0));
    io().hold("BAT0/uevent");
    (void)source.read(s, 1000);
    until_held();
    bool failed = false;
    for (int i = 0; i < 10000 && !failed; ++i) {
        SYSTEM_POWER_STATUS_EX2 r = test::sentinel_record();
        failed = !source.read(r, 2000 + i);
        if (failed) EXPECT_TRUE(test::same_bytes(r, test::sentinel_record()));
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(failed) << "a read stuck for seconds still gave the last reading";
    io().release();
    bool fresh = false;
    for (int i = 0; i < 1000 && !fresh; ++i) {
        fresh = source.read(s, 20'000 + i);
        if (!fresh) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fresh);
}

TEST_F(SlowDriver, FailsWhileTheFirstReadHangs) {
    // Held before the source exists, so there is no earlier reading to answer with.
    io().hold("BAT0/uevent");
    SysfsSource source(options());
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    EXPECT_FALSE(source.read(s, 0));
    EXPECT_FALSE(source.read(s, 1000));
    EXPECT_TRUE(test::same_bytes(s, test::sentinel_record()));
    io().release();
}

TEST_F(SlowDriver, EndsWithoutWaitingForAHungRead) {
    auto source = std::make_unique<SysfsSource>(options());
    SYSTEM_POWER_STATUS_EX2 s{};
    ASSERT_TRUE(source->read(s, 0));
    io().hold("BAT0/uevent");
    (void)source->read(s, 1000);
    // The read must really be stuck before the source is destroyed, or the test would prove
    // nothing.
    until_held();
    // Should the source wait for the read, only this lets it go (and says so).
    std::atomic<bool> ended{false}, rescued{false};
    std::thread rescue([&] {
        for (int i = 0; i < 10000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Checked before release(): once released, a waiting destructor could finish and set
        // `ended`, which would hide the wait.
        if (!ended) rescued = true;
        io().release();
    });
    source.reset();
    ended = true;
    rescue.join();
    EXPECT_FALSE(rescued) << "the source waited for the hung read";
}

// A battery without a voltage still counts as a battery. A peripheral's battery does not, and a
// missing folder means there is none.
TEST_F(SlowDriver, TellsWhetherThereIsABattery) {
    EXPECT_FALSE(SysfsSource(options(10'000)).finds_no_battery());
    EXPECT_TRUE(SysfsSource({fixture("no_battery")}).finds_no_battery());
    EXPECT_TRUE(SysfsSource({fixture("peripheral_only")}).finds_no_battery());
    EXPECT_FALSE(SysfsSource({fixture("no_voltage")}).finds_no_battery());
    EXPECT_TRUE(SysfsSource({(dir_.path() / "nothing").string()}).finds_no_battery());
}

}  // namespace
}  // namespace plat
