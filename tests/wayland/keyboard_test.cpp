// The tap menu and the Status box under sway: they open where the virtual
// device opens them (the menu whole, above the gauge), hold the keyboard
// while open so that no key reaches the terminal the user was typing in, and
// give it back when they close.
#include "wayland_fixture.h"

using namespace wayland_test;

namespace {

const plat::Point kTap{kWidth - 20, 16};

}  // namespace

TEST_F(WaylandDesktop, ClickOnTheGaugeOpensTheMenuAtTheClick) {
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    const Seen menu = menu_at(kTap);
    click(kTap);
    EXPECT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
    save("wayland-menu", shot(menu.rect));
}

TEST_F(WaylandDesktop, ClickOutsideTheMenuClosesIt) {
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    const Seen menu = menu_at(kTap);
    click(kTap);
    ASSERT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
    // On no window of ours: Wayland gives that tap to the menu only
    // through the driver's own surface under it.
    click({100, 300});
    EXPECT_TRUE(wait_until([&] { return shot(menu.rect).pixels() != menu.pixels.pixels(); }, "the menu closing"));
    EXPECT_TRUE(g->running());
}

TEST_F(WaylandDesktop, MenuTakesEveryKeyWhileOpenAndGivesTheKeyboardBack) {
    ASSERT_TRUE(start_terminal());
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    type("a");
    ASSERT_TRUE(wait_until([&] { return typed() == "a"; }, "the terminal keeping the keys with the gauge up"));
    const Seen menu = menu_at(kTap);
    click(kTap);
    ASSERT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
    type("bc");
    key("Escape");
    EXPECT_TRUE(wait_until([&] { return shot(menu.rect).pixels() != menu.pixels.pixels(); }, "the menu closing"));
    type("z");
    EXPECT_TRUE(wait_until([&] { return typed() == "az"; }, "the terminal getting the keyboard back"))
        << "it got \"" << typed() << "\"";
    EXPECT_TRUE(g->running());
}

class ClosingKey : public WaylandDesktop, public testing::WithParamInterface<const char *> {};

TEST_P(ClosingKey, StatusBoxTakesEveryKeyAndGivesTheKeyboardBack) {
    ASSERT_TRUE(start_terminal());
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315)});
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3987, 1, 9, 315), "the gauge"));
    type("a");
    ASSERT_TRUE(wait_until([&] { return typed() == "a"; }, "the terminal keeping the keys with the gauge up"));

    click(kTap);
    const Seen menu = menu_at(kTap);
    ASSERT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
    click(item_at(kTap, u"Status..."));
    const Seen box = status_box_after(kTap, 3987, 1, 9, 315);
    ASSERT_TRUE(shows(box.rect, box.pixels, "the Status box"));
    save("wayland-status", shot(box.rect));

    type("bc");
    key(GetParam());
    EXPECT_TRUE(wait_until([&] { return shot(box.rect).pixels() != box.pixels.pixels(); }, "the box closing"));
    type("z");
    EXPECT_TRUE(wait_until([&] { return typed() == "az"; }, "the terminal getting the keyboard back"))
        << "it got \"" << typed() << "\"";
    EXPECT_TRUE(g->running());
}

INSTANTIATE_TEST_SUITE_P(WaylandDesktop, ClosingKey, testing::Values("Return", "Escape", "space"),
                         [](const auto &info) { return std::string(info.param); });
