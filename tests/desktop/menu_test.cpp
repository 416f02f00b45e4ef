// The tap menu and its boxes on a desktop, with the mouse.

#include <algorithm>

#include "maps.h"
#include "menu_fixture.h"

using namespace desktop_test;

namespace {

// Which of the libraries only text and pictures need a process has mapped.
std::vector<std::string> text_libraries_of(pid_t pid) {
    return voltrim_test::mapped_of(pid, {"libfreetype", "libfontconfig", "libpng"});
}

}  // namespace

TEST_F(DesktopMenu, OpensAtTheClickWithItsRightEdgeThere) {
    auto menu = open_menu(tap_.x, tap_.y);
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
    EXPECT_TRUE(open_menu(g.x + 2, g.y + g.height / 2));
}

TEST_F(DesktopMenu, StatusShowsTheBatteryAndEnterClosesIt) {
    ASSERT_TRUE(open_menu(tap_.x, tap_.y));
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
    auto menu = open_menu(tap_.x, tap_.y);
    ASSERT_TRUE(menu);
    click(100, 300);
    EXPECT_TRUE(eventually([&] { return !mapped(*menu); }));
    EXPECT_TRUE(stays([&] { return !find_named("Bttery Status", 0) && !find_named("About", 0); }, 1))
        << "the click outside chose an item";
    EXPECT_TRUE(gauge_->running());
}

TEST_F(DesktopMenu, ExitEndsWithZeroAndBringsTheIndicatorBack) {
    ASSERT_TRUE(open_menu(tap_.x, tap_.y));
    tap_item(u"Exit");
    EXPECT_EQ(gauge_->wait(10s), 0);
    EXPECT_TRUE(eventually([&] { return mapped(*ind_) && on_top(*ind_); }));
}

TEST_F(DesktopMenu, SteadyTicksUncoverNothingWhileTheStatusBoxIsOpen) {
    auto menu = open_menu(tap_.x, tap_.y);
    ASSERT_TRUE(menu);
    tap_item(u"Status...");
    auto box = find_named("Bttery Status");
    ASSERT_TRUE(box);
    // The menu going uncovers the gauge once; what follows is the ticks'.
    ASSERT_TRUE(wait_until([&] { return !mapped(*menu); }, "the menu going"));
    EXPECT_EQ(exposes_over_ticks({*window_, *box}, 5.5), 0);
    EXPECT_TRUE(on_top(*window_));
    key("Return");
}

// The gauge raises itself every tick; under the open menu that must uncover
// neither, and the menu must still get the whole of a click on an item.
TEST_F(DesktopMenu, SteadyTicksUncoverNothingWhileTheMenuIsOpen) {
    click(tap_.x, tap_.y);
    auto menu = find("#32768");
    ASSERT_TRUE(menu);
    pause(1.2);
    EXPECT_EQ(exposes_over_ticks({*window_, *menu}, 5.5), 0);
    EXPECT_TRUE(on_top(*menu));
    tap_item(u"Status...");
    EXPECT_TRUE(find_named("Bttery Status"));
    key("Return");
}

TEST_F(DesktopMenu, TextLibrariesAreLoadedOnlyWhileAMenuOrBoxIsOpen) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(text_libraries_of(gauge_->pid()), Names{});
    ASSERT_TRUE(open_menu(tap_.x, tap_.y));
    const Names with_menu = text_libraries_of(gauge_->pid());
    EXPECT_NE(std::find(with_menu.begin(), with_menu.end(), "libfreetype"), with_menu.end());
    EXPECT_NE(std::find(with_menu.begin(), with_menu.end(), "libfontconfig"), with_menu.end());
    tap_item(u"About");
    ASSERT_TRUE(find_named("About"));
    EXPECT_NE(text_libraries_of(gauge_->pid()), Names{});
    key("Return");
    EXPECT_TRUE(eventually([&] { return !find_named("About", 0); }));
    // The face went with the last popup, and the libraries with it.
    EXPECT_TRUE(eventually([&] { return text_libraries_of(gauge_->pid()).empty(); }));
    EXPECT_TRUE(gauge_->running());
}
