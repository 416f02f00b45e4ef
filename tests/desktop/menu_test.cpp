// The tap menu and its boxes on a desktop, with the mouse.

#include "menu_fixture.h"

using namespace desktop_test;

TEST_F(DesktopMenu, OpensAtTheClickWithItsRightEdgeThere) {
    click(tap_.x, tap_.y);
    auto menu = find("#32768");
    ASSERT_TRUE(menu);
    const Geometry g = geometry(*menu);
    EXPECT_EQ(g.x + g.width, tap_.x);
    EXPECT_EQ(g.y, tap_.y);
    save("desktop-menu", pixels(*menu));
}

// A click on the raised edge is the frame's, so it opens nothing; one a
// pixel further in is the client's and opens the menu.
TEST_F(DesktopMenu, AClickOnTheEdgeOpensNothing) {
    const Geometry g = geometry(*window_);
    click(g.x + 1, g.y + g.height / 2);
    EXPECT_FALSE(find("#32768", 1));
    EXPECT_TRUE(gauge_->running());
    click(g.x + 2, g.y + g.height / 2);
    EXPECT_TRUE(find("#32768"));
}

TEST_F(DesktopMenu, StatusShowsTheBatteryAndEnterClosesIt) {
    click(tap_.x, tap_.y);
    ASSERT_TRUE(find("#32768"));
    tap_item(u"Status...");
    auto box = find_named("Bttery Status");
    ASSERT_TRUE(box);
    save("desktop-status", pixels(*box));
    EXPECT_TRUE(gauge_->running());
    key("Return");
    EXPECT_TRUE(eventually([&] { return !find_named("Bttery Status", 0); }));
    EXPECT_TRUE(gauge_->running());
}

TEST_F(DesktopMenu, ClickOutsideClosesItWithoutAChoice) {
    click(tap_.x, tap_.y);
    auto menu = find("#32768");
    ASSERT_TRUE(menu);
    pause(0.3);  // the menu takes the pointer once it is up
    click(100, 300);
    EXPECT_TRUE(eventually([&] { return !mapped(*menu); }));
    pause(0.5);
    EXPECT_TRUE(gauge_->running());
    EXPECT_FALSE(find_named("Bttery Status", 0));
    EXPECT_FALSE(find_named("About", 0));
}

TEST_F(DesktopMenu, ExitEndsWithZeroAndBringsTheIndicatorBack) {
    click(tap_.x, tap_.y);
    ASSERT_TRUE(find("#32768"));
    tap_item(u"Exit");
    EXPECT_EQ(gauge_->wait(10s), 0);
    EXPECT_TRUE(eventually([&] { return mapped(*ind_) && on_top(*ind_); }));
}
