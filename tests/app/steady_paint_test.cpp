// A steady battery costs no paint, whatever the layer has open over the
// gauge: the once-a-second raise of the gauge must uncover nothing.

#include <string>

#include <gtest/gtest.h>

#include "gauge_fixture.h"
#include "menu/menu_state.h"

using gauge_test::Gauge;
using plat::Point;
using plat::Rect;

namespace {

Point centre(const Rect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// What stays open over the gauge: the menu, or the box of one of its items.
struct Opened {
    const char *name;
    const char16_t *item;  // null: the menu itself
};

void PrintTo(const Opened &o, std::ostream *os) { *os << o.name; }

class SteadyPaint : public testing::TestWithParam<Opened> {};

TEST_P(SteadyPaint, SixtySteadyTicksPaintNothing) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    g.session.tap(g.centre());
    auto menu = plat::open_menu(g.session.context());
    ASSERT_TRUE(menu);
    if (const char16_t *item = GetParam().item) {
        for (const auto &each : menu->items)
            if (each.text == item) g.session.tap(centre(each.rect));
        ASSERT_TRUE(plat::open_box(g.session.context()));
    }
    g.wait(2);  // whatever opening it asked for is painted by now

    const int ticks = g.log.count(WM_TIMER);
    const int paints = g.log.count(WM_PAINT);
    g.wait(60);
    EXPECT_EQ(g.log.count(WM_TIMER), ticks + 60);
    EXPECT_EQ(g.log.count(WM_PAINT), paints);
    if (GetParam().item) EXPECT_TRUE(plat::open_box(g.session.context()));
    else EXPECT_TRUE(plat::open_menu(g.session.context()));
}

INSTANTIATE_TEST_SUITE_P(Open, SteadyPaint,
                         testing::Values(Opened{"menu", nullptr}, Opened{"about", u"About"},
                                         Opened{"status", u"Status..."}),
                         [](const testing::TestParamInfo<Opened> &info) { return std::string(info.param.name); });

}  // namespace
