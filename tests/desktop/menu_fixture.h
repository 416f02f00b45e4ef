// The gauge and the indicator on a desktop, with the gauge's menu laid out
// as the virtual device lays it out, so its items can be clicked.
#pragma once

#include "desktop_fixture.h"

namespace desktop_test {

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

    // Opens the Status box from the menu; the box's window.
    std::optional<Window> open_status_box() {
        if (!open_menu(tap_.x, tap_.y)) return std::nullopt;
        tap_item(u"Status...");
        return find_named("Bttery Status");
    }

    void tap_item(const char16_t *text) {
        for (const auto &item : items_)
            if (item.text == text) return click(centre_of(item).x, centre_of(item).y);
        FAIL() << "no such item";
    }

    // Expose events the server sends these windows over a few ticks: each
    // would be a paint, and a steady battery should cost none.
    int exposes_over_ticks(const std::vector<Window> &windows, double seconds) {
        for (Window w : windows) XSelectInput(display_, w, ExposureMask);
        XSync(display_, True);
        pause(seconds);
        XSync(display_, False);
        int count = 0;
        XEvent event;
        while (XCheckTypedEvent(display_, plat::x11::kExposeEvent, &event)) ++count;
        return count;
    }

    std::unique_ptr<Process> shell_, gauge_;
    std::optional<Window> ind_, window_;
    const plat::Point tap_{kWidth - 20, 16};
    std::vector<plat::MenuItemView> items_;
};

}  // namespace desktop_test
