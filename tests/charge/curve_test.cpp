// From voltage to percentage.

#include <climits>

#include <gtest/gtest.h>

#include "curve.h"
#include "curve_reference.h"

// Percentages round down, and the curve changes slope at 3450, 3750 and 4050 mV, so each band is
// probed at its ends and one step to either side.
TEST(Curve, EdgesOfEveryBand) {
    struct Case {
        int vol;
        int percent;
    };
    // Below 3450 mV one point takes 30 mV: 3179 gives 0 and 3180 gives 1. From 4050 to 4100 mV, 50
    // mV carry 30 points, so 4052 is 70 + 2 * 30 / 50 = 71.2, shown as 71.
    const Case cases[] = {
        {INT_MIN, 0}, {-50, 0},   {0, 0},     {3150, 0},   {3179, 0},   {3180, 1},   {3449, 9},      {3450, 10},
        {3451, 10},   {3460, 11}, {3749, 39}, {3750, 40},  {3760, 41},  {4049, 69},  {4050, 70},     {4051, 70},
        {4052, 71},   {4055, 73}, {4099, 99}, {4100, 100}, {4101, 100}, {5000, 100}, {INT_MAX, 100},
    };
    for (const Case &c : cases) EXPECT_EQ(VolToPer(c.vol), c.percent) << c.vol << " mV";
}

TEST(Curve, MainsTakesFiftyMillivoltsOffFirst) {
    struct Case {
        int reading;
        int ac;
        int percent;
    };
    // 4120 mV on mains becomes 4070, which is 70 + 20 * 30 / 50 = 82. An ac value of 255 loses the
    // 50 mV just as 1 does.
    const Case cases[] = {{4150, 1, 100}, {4150, 0, 100},  {4120, 1, 82}, {4120, 0, 100},
                          {0, 1, 0},      {3850, 255, 45}, {3850, 0, 50}};
    for (const Case &c : cases)
        EXPECT_EQ(VolToPer(MainsCompensated(c.reading, c.ac)), c.percent) << c.reading << " mV, ac " << c.ac;
    EXPECT_EQ(MainsCompensated(0, 1), -50);
}

// The reading's 32 bits are taken over as they are, and the subtraction wraps
// as the device's does, without undefined behaviour.
TEST(Curve, MainsCompensationWrapsAroundLikeTheDevice) {
    EXPECT_EQ(MainsCompensated(INT_MIN, 1), INT_MAX - 49);  // a reading of 2147483648 mV
    EXPECT_EQ(VolToPer(MainsCompensated(INT_MIN, 1)), 100);
    EXPECT_EQ(MainsCompensated(INT_MIN + 49, 255), INT_MAX);
    EXPECT_EQ(MainsCompensated(INT_MIN + 50, 1), INT_MIN);
    EXPECT_EQ(MainsCompensated(INT_MIN, 0), INT_MIN);
}

TEST(Curve, FollowsTheLinesThroughTheAnchorsOverTheWholeRange) {
    int previous = 0;
    // Starting `previous` at 0 also rules out a negative percentage.
    for (int mv = 0; mv <= 5000; ++mv) {
        const int p = VolToPer(mv);
        ASSERT_EQ(p, gauge_test::reference_percent(mv)) << mv << " mV";
        ASSERT_GE(p, previous) << "falls at " << mv << " mV";
        ASSERT_LE(p, 100);
        previous = p;
    }
}
