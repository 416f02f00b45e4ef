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
        pause(1.5);  // past the first tick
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
    click(tap_.x, tap_.y);
    auto menu = find("#32768");
    ASSERT_TRUE(menu);
    const Geometry g = geometry(*menu);
    EXPECT_EQ(g.x + g.width, tap_.x);
    EXPECT_EQ(g.y, tap_.y);
    save("desktop-menu", pixels(*menu));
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
