// The gauge and the indicator on a desktop, with the gauge's menu laid out
// as the virtual device lays it out, so its items can be clicked.
#pragma once

#include "desktop_fixture.h"
#include "gauge_fixture.h"
#include "menu/menu_state.h"

namespace desktop_test {

// Where the menu's items lie when it opens at `tap`: the layer lays it out
// the same way on every driver, so the virtual device can tell.
inline std::vector<plat::MenuItemView> menu_items_at(plat::Point tap, int width, int height) {
    gauge_test::Gauge g({{width, height}, true});
    g.start();
    g.session.tap(tap);
    auto menu = plat::open_menu(g.session.context());
    EXPECT_TRUE(menu);
    return menu ? menu->items : std::vector<plat::MenuItemView>{};
}

inline plat::Point centre_of(const plat::MenuItemView &item) {
    return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
}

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

}  // namespace desktop_test
