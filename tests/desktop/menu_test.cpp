// The tap menu and its boxes on a desktop, with the mouse.

#include "desktop_fixture.h"

using namespace desktop_test;

namespace {

class DesktopMenu : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell_ = indicator();
        ind_ = find("EdStatusPower");
        gauge_ = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315)});
        window_ = find("Voltrim");
        ASSERT_TRUE(ind_ && window_);
        ASSERT_TRUE(shows(*window_, gauge_showing(3987, 0, 1, 315), "the first reading"));
        items_ = menu_items_at(tap_, kWidth, kHeight);
        ASSERT_EQ(items_.size(), 4u);
    }

    void tap_item(const char16_t *text) {
        for (const auto &item : items_)
            if (item.text == text) return click(centre_of(item).x, centre_of(item).y);
        FAIL() << "no such item";
    }

    std::unique_ptr<Process> shell_, gauge_;
    std::optional<Window> ind_, window_;
    const plat::Point tap_{kWidth - 20, 16};
    std::vector<plat::MenuItemView> items_;
};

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
    pause(0.5);
    EXPECT_TRUE(gauge_->running());
    EXPECT_FALSE(find_named("Bttery Status", 0));
    EXPECT_FALSE(find_named("About", 0));
}

TEST_F(DesktopMenu, ExitEndsWithZeroAndBringsTheIndicatorBack) {
    ASSERT_TRUE(open_menu(tap_.x, tap_.y));
    tap_item(u"Exit");
    EXPECT_EQ(gauge_->wait(10s), 0);
    EXPECT_TRUE(eventually([&] { return mapped(*ind_) && on_top(*ind_); }));
}
