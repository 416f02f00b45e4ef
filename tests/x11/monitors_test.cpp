// Which monitor a point belongs to, also between monitors that leave a gap
// or lie at different heights.
#include <gtest/gtest.h>

#include "monitors.h"

namespace plat::x11 {
namespace {

struct NearestCase {
    const char *what;
    Point at;
    size_t monitor;
};
void PrintTo(const NearestCase &c, std::ostream *os) { *os << c.what; }

class MonitorNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(MonitorNearest, IsTheOneHoldingThePointElseTheClosest) {
    // A 640 x 480 monitor, and a taller one to its right, 100 pixels lower.
    const std::vector<Rect> monitors{{0, 0, 640, 480}, {640, 100, 1280, 700}};
    EXPECT_EQ(&monitor_nearest(monitors, GetParam().at), &monitors[GetParam().monitor]);
}

INSTANTIATE_TEST_SUITE_P(Points, MonitorNearest,
                         ::testing::Values(NearestCase{"inside_the_first", {639, 479}, 0},
                                           NearestCase{"inside_the_second", {640, 100}, 1},
                                           NearestCase{"above_the_second_close_to_its_top", {700, 60}, 1},
                                           NearestCase{"above_the_second_close_to_the_first", {660, 50}, 0},
                                           NearestCase{"below_the_first", {100, 650}, 0},
                                           NearestCase{"left_of_everything", {-5000, 300}, 0},
                                           NearestCase{"far_right", {9000, 650}, 1}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace plat::x11
