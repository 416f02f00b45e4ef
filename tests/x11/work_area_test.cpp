// What panels' struts leave of a monitor: per monitor, along each edge, and
// never all of it.
#include <gtest/gtest.h>

#include "work_area.h"

namespace plat::x11 {
namespace {

// Two monitors side by side, the right one lower: 0..640 and 640..1280.
constexpr Size kRoot{1280, 600};
constexpr Rect kLeft{0, 0, 640, 480}, kRight{640, 100, 1280, 600};

struct StrutCase {
    const char *what;
    std::vector<long> partial;  // _NET_WM_STRUT_PARTIAL's twelve, else _NET_WM_STRUT's four
    Rect monitor;
    Rect free;
};
void PrintTo(const StrutCase &c, std::ostream *os) { *os << c.what; }

class FreeArea : public ::testing::TestWithParam<StrutCase> {};

TEST_P(FreeArea, IsTheMonitorLessWhatReachesIntoIt) {
    const StrutCase &c = GetParam();
    const auto struts =
        c.partial.size() == 12 ? struts_from_partial(c.partial, kRoot) : struts_from_full(c.partial, kRoot);
    EXPECT_EQ(free_area(c.monitor, struts), c.free);
}

INSTANTIATE_TEST_SUITE_P(
    Struts, FreeArea,
    ::testing::Values(
        StrutCase{"none", {0, 0, 0, 0}, kLeft, kLeft},
        StrutCase{"top_bar_over_the_left_monitor", {0, 0, 30, 0, 0, 0, 0, 0, 0, 639, 0, 0}, kLeft, {0, 30, 640, 480}},
        StrutCase{"the_same_bar_leaves_the_right_monitor", {0, 0, 30, 0, 0, 0, 0, 0, 0, 639, 0, 0}, kRight, kRight},
        // A panel at the top of the lower monitor reserves from the root's top edge down.
        StrutCase{
            "top_bar_of_the_lower_monitor", {0, 0, 130, 0, 0, 0, 0, 0, 640, 1279, 0, 0}, kRight, {640, 130, 1280, 600}},
        StrutCase{"a_short_top_bar_still_takes_the_height",
                  {0, 0, 24, 0, 0, 0, 0, 0, 100, 199, 0, 0},
                  kLeft,
                  {0, 24, 640, 480}},
        StrutCase{"right_dock", {0, 60, 0, 0, 0, 0, 0, 599, 0, 0, 0, 0}, kRight, {640, 100, 1220, 600}},
        StrutCase{"left_and_bottom", {40, 0, 0, 20, 0, 599, 0, 0, 0, 0, 0, 1279}, kRight, {640, 100, 1280, 580}},
        StrutCase{
            "left_reaches_only_the_left_monitor", {40, 0, 0, 0, 0, 599, 0, 0, 0, 0, 0, 0}, kLeft, {40, 0, 640, 480}},
        StrutCase{"old_style_whole_edges", {0, 0, 25, 0}, kLeft, {0, 25, 640, 480}},
        StrutCase{"start_and_end_zero_mean_the_whole_edge",
                  {0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                  kRight,
                  {640, 100, 1280, 600}},
        StrutCase{"a_strut_over_the_whole_monitor_is_ignored", {0, 0, 2000, 0}, kLeft, kLeft},
        StrutCase{"absurd_and_negative_values_take_nothing", {-5, 0, 0, 0}, kLeft, kLeft}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace plat::x11
