// The focus under tiling window managers (i3, awesome), which never mend a
// focus left on PointerRoot: once the menu or a box has given the focus
// back, closing the window that got it leaves the focus on the next window,
// and the keys typed then reach it.

#include <algorithm>

#include "desktop_fixture.h"
#include "key_recorder.h"

using namespace desktop_test;

namespace {

struct FocusCase {
    const char *window_manager;
    bool box;  // else the menu, closed with Escape
};

std::ostream &operator<<(std::ostream &out, const FocusCase &c) {
    return out << c.window_manager << (c.box ? ", after a box" : ", after the menu");
}

class FocusBack : public Desktop, public testing::WithParamInterface<FocusCase> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        start_window_manager(GetParam().window_manager);
        if (IsSkipped() || HasFatalFailure()) return;
        gauge_ = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315)});
        auto w = find("Voltrim");
        ASSERT_TRUE(w);
        ASSERT_TRUE(shows(*w, gauge_showing(3987, 0, 1, 315), "the first reading"));
    }

    // The first window given the focus by a click, as a user would, once
    // the window manager has placed both. A tiling one places the second
    // before it shrinks the first: a click meant for the first would
    // meanwhile land on the second.
    testing::AssertionResult typing_into(const KeyRecorder &first, const KeyRecorder &other) {
        const bool apart = eventually([&] {
            if (!mapped(first.window()) || !mapped(other.window())) return false;
            const Geometry g = on_root(first.window()), h = on_root(other.window());
            return g.x + g.width <= h.x || h.x + h.width <= g.x || g.y + g.height <= h.y || h.y + h.height <= g.y;
        });
        if (!apart) return testing::AssertionFailure() << "the two windows were not placed apart";
        const Geometry g = on_root(first.window());
        click(g.x + g.width / 2, g.y + g.height / 2);
        auto focused = wait_until([&] { return focus() == first.window(); }, "the first window taking the focus");
        if (!focused) focused << ", it is on 0x" << std::hex << focus();
        return focused;
    }

    // Opens the menu and picks `item`: the box it opens, with that title.
    std::optional<Window> open_box(const std::u16string &item, const std::string &title) {
        if (!open_menu(tap_.x, tap_.y)) return std::nullopt;
        const auto items = menu_items_at(tap_, kWidth, kHeight);
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.text == item; });
        EXPECT_NE(it, items.end()) << "no such item";
        if (it == items.end()) return std::nullopt;
        click(centre_of(*it).x, centre_of(*it).y);
        return find_named(title);
    }

    std::unique_ptr<Process> gauge_;
    const plat::Point tap_{kWidth - 20, 16};
};

TEST_P(FocusBack, ClosingTheWindowThatGotItBackLeavesItOnTheNext) {
    KeyRecorder first(display_name_, 40, 200), next(display_name_, 340, 200);
    ASSERT_TRUE(typing_into(first, next));

    if (GetParam().box) {
        auto box = open_box(u"About", "About");
        ASSERT_TRUE(box);
        key("Return");
        ASSERT_TRUE(wait_until([&] { return !mapped(*box); }, "the box closing"));
    } else {
        auto menu = open_menu(tap_.x, tap_.y);
        ASSERT_TRUE(menu);
        key("Escape");
        ASSERT_TRUE(wait_until([&] { return !mapped(*menu); }, "the menu closing"));
    }
    EXPECT_TRUE(wait_until([&] { return focus() == first.window(); }, "the focus back on the first window"))
        << "it is on 0x" << std::hex << focus() << ", the first is 0x" << first.window() << ", the next 0x"
        << next.window();
    EXPECT_EQ(first.presses(), "") << "a key of the menu or box reached it";

    first.close();
    EXPECT_TRUE(wait_until([&] { return focus() == next.window(); }, "the focus on the next window"))
        << "it is on 0x" << std::hex << focus() << " (PointerRoot is 0x1, None 0x0)";
    key("b");
    EXPECT_TRUE(wait_until([&] { return next.presses() == "b"; }, "the key reaching the next window"));
    EXPECT_TRUE(gauge_->running());
}

// The box closed with Enter while the pointer rests inside it over another
// window: that window comes out under the pointer as the box goes, and the
// window manager may give it the focus, but the one that had the keys gets
// them back.
class FocusBackUnderThePointer : public FocusBack {};

TEST_P(FocusBackUnderThePointer, GoesToTheWindowThatHadTheKeysNotTheOneUnderThePointer) {
    KeyRecorder first(display_name_, 40, 200), under(display_name_, 340, 200);
    ASSERT_TRUE(typing_into(first, under));

    auto box = open_box(u"Status...", "Bttery Status");
    ASSERT_TRUE(box);
    const Geometry b = geometry(*box), o = on_root(under.window());
    const int left = std::max(b.x, o.x), right = std::min(b.x + b.width, o.x + o.width);
    const int top = std::max(b.y, o.y), bottom = std::min(b.y + b.height, o.y + o.height);
    ASSERT_TRUE(left < right && top < bottom) << "the box lies over none of the other window";
    ASSERT_EQ(voltrim_test::run_on_display(display_name_, {"xdotool", "mousemove", std::to_string((left + right) / 2),
                                                           std::to_string((top + bottom) / 2)}),
              0);
    key("Return");
    ASSERT_TRUE(wait_until([&] { return !mapped(*box); }, "the box closing"));

    EXPECT_TRUE(wait_until([&] { return focus() == first.window(); }, "the focus back on the first window"));
    // The window manager has its say on the window under the pointer as
    // the box goes; the focus must not follow it after.
    EXPECT_TRUE(stays([&] { return focus() == first.window(); }, 1)) << "it went to 0x" << std::hex << focus();
    key("b");
    EXPECT_TRUE(wait_until([&] { return first.presses() == "b"; }, "the key reaching the first window"));
    EXPECT_EQ(under.presses(), "") << "a key reached the window under the pointer";
    EXPECT_TRUE(gauge_->running());
}

INSTANTIATE_TEST_SUITE_P(Desktop, FocusBackUnderThePointer,
                         testing::Values(FocusCase{"i3", true}, FocusCase{"awesome", true}),
                         [](const testing::TestParamInfo<FocusCase> &info) {
                             return std::string(info.param.window_manager);
                         });

INSTANTIATE_TEST_SUITE_P(Desktop, FocusBack,
                         testing::Values(FocusCase{"i3", false}, FocusCase{"i3", true}, FocusCase{"awesome", false},
                                         FocusCase{"awesome", true}));

}  // namespace
