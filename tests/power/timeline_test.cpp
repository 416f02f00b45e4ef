#include "power/timeline.h"

#include <gtest/gtest.h>

#include <climits>

#include "alloc_counter.h"
#include "record_fields.h"

namespace plat {
namespace {

using test::Fields;

constexpr Reading kA{3900, 0, 1, 215, 80, -120};
constexpr Reading kB{3600, 1, 8, -52, 255, 300};

constexpr Fields fields(const Reading &r, uint32_t mv) {
    return {r.ac, r.flag, r.life_percent, mv, r.current_ma, r.temperature, 0x04};
}
constexpr Fields fields(const Reading &r) { return fields(r, r.voltage_mv); }

struct Case {
    // Becomes part of the GoogleTest name, so it has to be unique in the table and free of spaces
    // and punctuation.
    const char *name;
    void (*script)(PowerTimeline &);
    Millis at;
    bool ok;
    // Not looked at when ok is false; such a case compares the record's bytes instead.
    Fields expected;
};

void nothing(PowerTimeline &) {}
void a_from_1000(PowerTimeline &t) { t.set(1000, kA); }
void b_then_a(PowerTimeline &t) {  // added out of time order
    t.set(2000, kB);
    t.set(1000, kA);
}
void a_replaced_by_b(PowerTimeline &t) {
    t.set(1000, kA);
    t.set(1000, kB);
}
void a_fail_b(PowerTimeline &t) {
    t.set(0, kA);
    t.fail(1000);
    t.set(2000, kB);
}
void fail_replaced(PowerTimeline &t) {
    t.fail(0);
    t.set(0, kA);
}
// Falls 1 mV per ms, so 1250 reads 4000 - 250 = 3750 and 1999 still reads 3001.
void ramp_down(PowerTimeline &t) { t.ramp(1000, 2000, {4000, 1, 9, 300, 90, 0}, 3000); }
// One millivolt over three milliseconds shows rounding to the nearest: time 1 is 3000.33 and gives
// 3000, time 2 is 3000.67 and gives 3001.
void ramp_up_by_one(PowerTimeline &t) { t.ramp(0, 3, {3000, 0, 0, 0, 255, 0}, 3001); }
void ramp_backwards(PowerTimeline &t) { t.ramp(1000, 500, kA, 3200); }
// The set at 500 cuts the ramp off without changing its slope: at 250 the voltage is 3900 - 900 *
// 250 / 1000 = 3675, as if the ramp still ran to 1000.
void ramp_then_set(PowerTimeline &t) {
    t.ramp(0, 1000, kA, 3000);
    t.set(500, kB);
}
// The span, LLONG_MAX - LLONG_MIN, does not fit a signed 64-bit number, so the interpolation has
// to cope without overflowing; time 0 is the middle and gives 3500.
void ramp_whole_clock(PowerTimeline &t) { t.ramp(LLONG_MIN, LLONG_MAX, {3000, 0, 0, 0, 255, 0}, 4000); }

// Repeats the reading written out in ramp_down; change both together.
constexpr Reading kRampStart{4000, 1, 9, 300, 90, 0};

const Case kCases[] = {
    {"EmptyFails", nothing, 0, false, {}},
    {"BeforeFirstEntryFails", a_from_1000, 999, false, {}},
    {"FirstEntryAtItsTime", a_from_1000, 1000, true, fields(kA)},
    {"EntryHoldsOn", a_from_1000, 1'000'000, true, fields(kA)},
    {"OutOfOrderEarlier", b_then_a, 1999, true, fields(kA)},
    {"OutOfOrderLater", b_then_a, 2000, true, fields(kB)},
    {"SameTimeReplaces", a_replaced_by_b, 1000, true, fields(kB)},
    {"BeforeFail", a_fail_b, 999, true, fields(kA)},
    {"AtFail", a_fail_b, 1000, false, {}},
    {"DuringFail", a_fail_b, 1999, false, {}},
    {"AfterFail", a_fail_b, 2000, true, fields(kB)},
    {"SetReplacesFailAtSameTime", fail_replaced, 0, true, fields(kA)},
    {"RampBeforeStartFails", ramp_down, 999, false, {}},
    {"RampStart", ramp_down, 1000, true, fields(kRampStart)},
    {"RampQuarter", ramp_down, 1250, true, fields(kRampStart, 3750)},
    {"RampHalf", ramp_down, 1500, true, fields(kRampStart, 3500)},
    {"RampLastStep", ramp_down, 1999, true, fields(kRampStart, 3001)},
    {"RampEnd", ramp_down, 2000, true, fields(kRampStart, 3000)},
    {"RampStaysAtEnd", ramp_down, 90'000, true, fields(kRampStart, 3000)},
    {"RampRoundsDown", ramp_up_by_one, 1, true, {0, 0, 255, 3000, 0, 0, 4}},
    {"RampRoundsUp", ramp_up_by_one, 2, true, {0, 0, 255, 3001, 0, 0, 4}},
    {"RampEndingBeforeStartJumps", ramp_backwards, 1000, true, fields(kA, 3200)},
    {"LaterSetEndsRamp", ramp_then_set, 700, true, fields(kB)},
    {"RampBeforeLaterSet", ramp_then_set, 250, true, fields(kA, 3675)},
    {"RampOverWholeClock", ramp_whole_clock, 0, true, {0, 0, 255, 3500, 0, 0, 4}},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class TimelineRead : public testing::TestWithParam<Case> {};

TEST_P(TimelineRead, GivesReadingInForce) {
    const Case &c = GetParam();
    PowerTimeline t;
    c.script(t);
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    const SYSTEM_POWER_STATUS_EX2 before = s;
    ASSERT_EQ(t.read(s, c.at), c.ok);
    if (c.ok) EXPECT_EQ(test::fields_of(s), c.expected);
    else EXPECT_TRUE(test::same_bytes(s, before)) << "a failed read wrote the record";
}

INSTANTIATE_TEST_SUITE_P(Script, TimelineRead, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Timeline, MarksWhatItCannotKnowUnknown) {
    PowerTimeline t;
    t.set(0, kA);
    SYSTEM_POWER_STATUS_EX2 s = test::sentinel_record();
    ASSERT_TRUE(t.read(s, 0));
    EXPECT_EQ(s.BatteryLifeTime, BATTERY_LIFE_UNKNOWN);
    EXPECT_EQ(s.BatteryFullLifeTime, BATTERY_LIFE_UNKNOWN);
    EXPECT_EQ(s.BackupBatteryFlag, BATTERY_FLAG_UNKNOWN);
    EXPECT_EQ(s.BackupBatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);
    EXPECT_EQ(s.Reserved1, 0);
    EXPECT_EQ(s.BatteryAverageCurrent, 0u);
    EXPECT_EQ(s.BackupBatteryVoltage, 0u);
}

TEST(Timeline, ReportsEmptiness) {
    PowerTimeline t;
    EXPECT_TRUE(t.empty());
    t.fail(5);
    EXPECT_FALSE(t.empty());
}

TEST(Timeline, ReadsWithoutAllocating) {
    PowerTimeline t;
    for (int i = 0; i < 100; ++i) t.set(i * 1000, kA);
    t.ramp(200'000, 300'000, kB, 3000);
    SYSTEM_POWER_STATUS_EX2 s{};
    // Counted from here because filling the timeline may allocate. The thousand reads below pass
    // through the held entries, the ramp from 200 s to 300 s and the time after it.
    const long before = test::allocations();
    for (Millis now = 0; now < 1000 * 400; now += 400) (void)t.read(s, now);
    EXPECT_EQ(test::allocations() - before, 0);
}

}  // namespace
}  // namespace plat
