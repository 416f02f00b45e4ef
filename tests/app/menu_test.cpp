// The tap menu as a person uses it: tap the gauge, tap an item, read the
// box, close it; and the gauge going on behind all of that.

#include <string>

#include <gtest/gtest.h>

#include "box/box_state.h"
#include "gauge_fixture.h"
#include "menu/menu_state.h"

using gauge_test::Gauge;
using plat::Point;
using plat::Rect;

extern int Vol;  // the voltage the gauge's curve used, kept by the program

namespace {

Point centre(const Rect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::optional<plat::MenuView> menu_of(Gauge &g) { return plat::open_menu(g.session.context()); }
std::optional<plat::BoxView> box_of(Gauge &g) { return plat::open_box(g.session.context()); }

// Taps the gauge and then the item with this text in the menu it opened.
void choose(Gauge &g, const std::u16string &item) {
    g.session.tap(g.centre());
    auto m = menu_of(g);
    ASSERT_TRUE(m) << "the tap opened no menu";
    for (const auto &each : m->items)
        if (each.text == item) {
            g.session.tap(centre(each.rect));
            return;
        }
    FAIL() << "no such item in the menu";
}

std::string narrow(const std::u16string &s) { return std::string(s.begin(), s.end()); }

TEST(TapMenu, OpensRightAlignedAtTheTapWithItsFourItems) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    const Point tap = g.centre();
    g.session.tap(tap);
    auto m = menu_of(g);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rect.right, tap.x);
    EXPECT_EQ(m->rect.top, tap.y);
    ASSERT_EQ(m->items.size(), 4u);
    EXPECT_EQ(m->items[0].text, u"About");
    EXPECT_EQ(m->items[1].text, u"Status...");
    EXPECT_TRUE(m->items[2].separator);
    EXPECT_EQ(m->items[3].text, u"Exit");
    EXPECT_EQ(g.log.menus, (std::vector<std::vector<std::u16string>>{{u"About", u"Status...", u"-", u"Exit"}}));
    g.save("menu-open", g.device().screenshot(), 2);
    g.session.press(plat::Key::Down);
    g.session.press(plat::Key::Down);
    EXPECT_EQ(menu_of(g)->highlighted, 1);
    g.save("menu-status-highlighted", g.device().screenshot(), 2);
    g.session.press(plat::Key::Escape);
}

struct Status {
    const char *name;
    uint32_t mv;
    uint8_t ac;
    int32_t temperature;
    bool ticked;
    const char16_t *text;
};

void PrintTo(const Status &s, std::ostream *os) { *os << s.name; }

class StatusBox : public testing::TestWithParam<Status> {};

TEST_P(StatusBox, ShowsTheLatestRawReading) {
    const Status &c = GetParam();
    Gauge g;
    g.battery(c.mv, c.ac, 0, c.temperature);
    g.start();
    if (c.ticked) g.wait(1);
    choose(g, u"Status...");
    auto b = box_of(g);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->caption, u"Bttery Status");
    EXPECT_EQ(narrow(b->text), narrow(c.text));
    ASSERT_EQ(g.log.boxes.size(), 1u);
    EXPECT_EQ(g.log.boxes[0].text, b->text);
    g.session.press(plat::Key::Enter);
    EXPECT_FALSE(box_of(g));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBox,
    testing::Values(Status{"reading", 3987, 0, 315, true, u"BatteryVoltage: 3987 mV\nBatteryTemperature: 31 C"},
                    Status{"before_first_tick", 3987, 0, 315, false, u"BatteryVoltage: 0 mV\nBatteryTemperature: 0 C"},
                    Status{"below_freezing", 3800, 0, -55, true, u"BatteryVoltage: 3800 mV\nBatteryTemperature: -5 C"}),
    [](const testing::TestParamInfo<Status> &info) { return std::string(info.param.name); });

TEST(TapMenu, StatusOnMainsIsTheRawVoltageNotTheOneTheCurveUsed) {
    Gauge g;
    g.battery(4000, 1);
    g.start();
    g.wait(1);
    EXPECT_EQ(g.session.with_program([] { return Vol; }), 3950);
    choose(g, u"Status...");
    ASSERT_TRUE(box_of(g));
    EXPECT_EQ(box_of(g)->text, u"BatteryVoltage: 4000 mV\nBatteryTemperature: 25 C");
    g.save("status-box", g.device().screenshot(), 2);
    g.session.press(plat::Key::Enter);
}

TEST(TapMenu, AboutNamesTheProgramItsVersionAndYear) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    choose(g, u"About");
    auto b = box_of(g);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->caption, u"About");
    const std::string text = narrow(b->text);
    for (const char *part : {"Voltrim", "1.0.0", "2026"}) EXPECT_NE(text.find(part), std::string::npos) << text;
    g.save("about-box", g.device().screenshot(), 2);
    g.session.tap(centre(b->ok()));
    EXPECT_FALSE(box_of(g));
}

TEST(TapMenu, ATapDismissedWithoutAChoiceChangesNothing) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    const plat::Surface before = g.device().screenshot();
    g.session.tap(g.centre());
    ASSERT_TRUE(menu_of(g));
    g.session.tap({10, 300});
    EXPECT_FALSE(menu_of(g));
    EXPECT_TRUE(g.log.boxes.empty());
    EXPECT_EQ(g.device().screenshot().pixels(), before.pixels());
    EXPECT_TRUE(g.session.running());
    g.wait(2);
    EXPECT_TRUE(g.session.running());
}

// The raised edge is the window's frame, not its client: a tap there is
// non-client, as on the desktop, and the gauge ignores it. Its first and
// last client pixels still open the menu.
TEST(TapMenu, OnlyATapInsideTheEdgeOpensTheMenu) {
    struct Tap {
        int x, y;  // from the gauge's outer top left
        bool opens;
    };
    const Tap taps[] = {{0, 0, false}, {1, 12, false}, {23, 22, false}, {45, 23, false}, {2, 2, true}, {43, 21, true}};
    for (const Tap &t : taps) {
        Gauge g;
        g.battery(3900);
        g.start();
        g.wait(1);
        const Rect r = g.window()->rect;
        g.session.tap({r.left + t.x, r.top + t.y});
        EXPECT_EQ(menu_of(g).has_value(), t.opens) << t.x << "," << t.y;
        EXPECT_EQ(g.log.count(WM_LBUTTONUP), t.opens ? 1 : 0) << t.x << "," << t.y;
        EXPECT_EQ(g.log.count(WM_NCLBUTTONUP), t.opens ? 0 : 1) << t.x << "," << t.y;
        if (t.opens) g.session.press(plat::Key::Escape);
    }
}

TEST(TapMenu, ExitRestoresTheIndicatorAndEndsWithZero) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    choose(g, u"Exit");
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
}

TEST(TapMenu, TicksKeepComingWhileTheMenuIsOpen) {
    Gauge g;
    g.battery(3900);
    g.start();
    g.wait(1);
    g.session.tap(g.centre());
    ASSERT_TRUE(menu_of(g));
    const int ticks = g.log.count(WM_TIMER);
    g.wait(3);
    EXPECT_EQ(g.log.count(WM_TIMER), ticks + 3);
    EXPECT_TRUE(menu_of(g));
    g.session.press(plat::Key::Escape);
}

// The gauge as it looks at a steady reading, for comparison.
plat::Surface steady_client(uint32_t mv) {
    Gauge ref;
    ref.battery(mv);
    ref.start();
    ref.wait(1);
    return ref.client();
}

class BoxOpen : public testing::TestWithParam<const char16_t *> {};

TEST_P(BoxOpen, GaugeTicksAndFollowsTheBatteryBehindIt) {
    Gauge g;
    g.battery(3900);  // 55 %
    g.start();
    g.wait(1);
    const plat::Surface at55 = g.client();
    ASSERT_EQ(at55.pixels(), steady_client(3900).pixels());
    choose(g, GetParam());
    ASSERT_TRUE(box_of(g));
    const std::u16string text = box_of(g)->text;

    const int ticks = g.log.count(WM_TIMER);
    g.battery(3910);  // 56 %: one point, so the display follows
    g.wait(3);
    EXPECT_EQ(g.log.count(WM_TIMER), ticks + 3);
    EXPECT_NE(g.client().pixels(), at55.pixels());
    EXPECT_EQ(g.client().pixels(), steady_client(3910).pixels());
    ASSERT_TRUE(box_of(g));
    EXPECT_EQ(box_of(g)->text, text);
    g.session.press(plat::Key::Enter);
    EXPECT_FALSE(box_of(g));
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxOpen, testing::Values(u"About", u"Status..."),
                         [](const testing::TestParamInfo<const char16_t *> &info) {
                             return info.param[0] == u'A' ? std::string("about") : std::string("status");
                         });

TEST(TapMenu, ASecondTapWhileABoxIsOpenOpensAnotherMenuOnTop) {
    Gauge g;
    g.battery(3987, 0, 0, 315);
    g.start();
    g.wait(1);
    choose(g, u"Status...");
    const auto first = box_of(g);
    ASSERT_TRUE(first);

    choose(g, u"About");  // the gauge is still there to be tapped
    ASSERT_EQ(g.log.menus.size(), 2u);
    const auto second = box_of(g);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->caption, u"About");
    EXPECT_NE(second->window, first->window);
    g.save("two-boxes", g.device().screenshot(), 2);

    g.session.tap(centre(second->ok()));
    const auto left = box_of(g);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->window, first->window);
    EXPECT_EQ(left->caption, u"Bttery Status");
    EXPECT_EQ(left->text, u"BatteryVoltage: 3987 mV\nBatteryTemperature: 31 C");
    g.session.press(plat::Key::Enter);
    EXPECT_FALSE(box_of(g));
    EXPECT_TRUE(g.session.running());
}

}  // namespace

// On a screen shorter than the menu, the menu is as tall as the screen and
// scrolls, one item a tap on its arrows, as the device's own menus do: every
// item can still be reached, Exit included.
TEST(TapMenu, TallerThanTheScreenItScrollsAndExitCanStillBeTapped) {
    Gauge g({{240, 60}, true});
    g.start();
    g.wait(1);
    g.session.tap(g.centre());
    auto m = menu_of(g);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rect.intersected({0, 0, 240, 60}), m->rect) << "partly off the screen";
    ASSERT_FALSE(m->up.empty());
    ASSERT_EQ(m->items.size(), 4u);
    // Shown items lie between the arrows; the first is in view, the last is not.
    for (const auto &item : m->items) {
        if (item.rect.empty()) continue;
        EXPECT_TRUE(item.rect.top >= m->up.bottom && item.rect.bottom <= m->down.top);
    }
    EXPECT_FALSE(m->items.front().rect.empty());
    EXPECT_TRUE(m->items.back().rect.empty());

    // A tap on the gray up arrow does nothing; the down arrow scrolls, and
    // a tap on an arrow is no choice.
    g.session.tap(centre(m->up));
    ASSERT_TRUE(menu_of(g));
    for (int taps = 0; taps < 4 && menu_of(g)->items.back().rect.empty(); ++taps) g.session.tap(centre(m->down));
    m = menu_of(g);
    ASSERT_TRUE(m) << "a tap on an arrow closed the menu";
    ASSERT_FALSE(m->items.back().rect.empty()) << "Exit never came into view";
    EXPECT_TRUE(m->items.front().rect.empty());
    EXPECT_EQ(m->highlighted, -1);

    g.session.tap(centre(m->items.back().rect));
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
}

TEST(TapMenu, KeysBringTheHighlightedItemIntoView) {
    Gauge g({{240, 60}, true});
    g.start();
    g.session.tap(g.centre());
    for (int i = 0; i < 3; ++i) g.session.press(plat::Key::Down);
    auto m = menu_of(g);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->highlighted, 3);
    EXPECT_FALSE(m->items[3].rect.empty());
    g.session.press(plat::Key::Enter);
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
}
