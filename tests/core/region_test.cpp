// Update regions: whatever is added and taken away, the rectangles cover
// exactly the pixels a plain set of pixels would, each once.

#include <gtest/gtest.h>

#include <array>

#include "core/region.h"

using plat::Rect;
using plat::Region;

namespace {

// The side of the test's pixel grid. Rectangles used here must lie within 0 to 24, since the grid
// is indexed without a check.
constexpr int kSide = 24;
using Pixels = std::array<std::array<int, kSide>, kSide>;

// Counts instead of marking: a pixel covered by two rectangles becomes 2 and so differs from the
// wanted 1.
Pixels coverage(const Region &r) {
    Pixels p{};
    for (const Rect &each : r.rects())
        for (int y = each.top; y < each.bottom; ++y)
            for (int x = each.left; x < each.right; ++x) ++p[y][x];
    return p;
}

// Sets the value instead of adding to it, so painting an area twice still leaves 1, as in a plain
// set.
void paint(Pixels &p, const Rect &r, int value) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) p[y][x] = value;
}

// True adds the area, false takes it away; steps apply in order to the region and the plain grid
// alike.
struct Step {
    bool add;
    Rect area;
};

struct Case {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class RegionSteps : public testing::TestWithParam<Case> {};

TEST_P(RegionSteps, CoverExactlyWhatWasAddedAndNotTakenAway) {
    Region region;
    Pixels want{};
    for (const Step &s : GetParam().steps) {
        if (s.add) region.add(s.area);
        else region.subtract(s.area);
        paint(want, s.area, s.add ? 1 : 0);
    }
    EXPECT_EQ(coverage(region), want);
    // Worked out from the wanted pixels, not from the region, so bounds must shrink after a
    // subtraction: {0, 0, 20, 10} less its left half leaves {10, 0, 20, 10}.
    Rect bounds;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (want[y][x]) bounds = bounds.united({x, y, x + 1, y + 1});
    EXPECT_EQ(region.bounds(), bounds);
    EXPECT_EQ(region.empty(), bounds.empty());
}

// The last area, {5, 5, 5, 9}, has height but no width, so it holds no pixel and the region must
// stay empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionSteps,
    testing::Values(Case{"one", {{true, {2, 3, 10, 8}}}},
                    Case{"two_apart", {{true, {0, 0, 4, 4}}, {true, {10, 10, 20, 20}}}},
                    Case{"overlapping", {{true, {0, 0, 10, 10}}, {true, {5, 5, 15, 15}}, {true, {8, 0, 12, 20}}}},
                    Case{"inside_what_is_there", {{true, {0, 0, 10, 10}}, {true, {2, 2, 4, 4}}}},
                    Case{"covering_what_is_there",
                         {{true, {2, 2, 4, 4}}, {true, {6, 6, 8, 8}}, {true, {0, 0, 20, 20}}}},
                    Case{"left_half_taken", {{true, {0, 0, 20, 10}}, {false, {0, 0, 10, 10}}}},
                    Case{"hole_in_the_middle", {{true, {0, 0, 20, 20}}, {false, {5, 5, 15, 15}}}},
                    Case{"one_of_two_taken", {{true, {0, 0, 4, 4}}, {true, {10, 10, 20, 20}}, {false, {0, 0, 4, 4}}}},
                    Case{"all_taken", {{true, {0, 0, 4, 4}}, {false, {0, 0, 24, 24}}}},
                    Case{"empty_adds_nothing", {{true, {5, 5, 5, 9}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Past its limit of pieces the region keeps its bounds: more to repaint,
// never less.
TEST(Region, ManyPiecesBecomeTheirBounds) {
    // Three runs of 12 single pixels, 36 in all and none repeated: two on even columns, the third
    // on odd ones.
    Region region;
    for (int i = 0; i < 12; ++i) region.add({2 * i, 2 * i % 24, 2 * i + 1, 2 * i % 24 + 1});
    for (int i = 0; i < 12; ++i) region.add({2 * i, 23 - i, 2 * i + 1, 24 - i});
    for (int i = 0; i < 12; ++i) region.add({2 * i + 1, i, 2 * i + 2, i + 1});
    // Only double cover is ruled out here, since the bounds may include pixels that were never
    // added.
    const Pixels p = coverage(region);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) EXPECT_LE(p[y][x], 1) << x << "," << y;
    EXPECT_LE(region.rects().size(), 32u);
    // Column 0 and row 0 come from the first run, row 23 from the second and column 23 from the
    // third.
    EXPECT_EQ(region.bounds(), (Rect{0, 0, 24, 24}));
}

}  // namespace
