// Cases for the test main itself: each leaves a mark in the process that the
// next would see if they shared one, and one fails when asked to.
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

int marks = 0;

void leave_a_mark() {
    EXPECT_EQ(++marks, 1) << "a case before this one ran in the same process";
    EXPECT_EQ(std::getenv("VOLTRIM_PROBE_MARK"), nullptr) << "a case before this one set the environment";
    setenv("VOLTRIM_PROBE_MARK", "1", 1);
}

TEST(Probe, First) { leave_a_mark(); }
TEST(Probe, Second) { leave_a_mark(); }
TEST(Probe, Third) { leave_a_mark(); }

TEST(Probe, FailsWhenAsked) {
    if (!std::getenv("VOLTRIM_PROBE_FAIL")) GTEST_SKIP() << "only when the test main's own test asks";
    ADD_FAILURE() << "the failure a person must see";
}

}  // namespace
