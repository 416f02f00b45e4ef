// The native gauge under the compositors with layer-shell besides sway, as
// a person uses it: in the corner over an ordinary window, its menu at the
// click and gone at a click outside, no key reaching that window while the
// menu or a box is open, and the keyboard back once the box is closed.
#include "desktop.h"

namespace compositors_test {
namespace {

struct Native {
    CompositorKind kind;
    // Whether the compositor lets a client take screenshots (KWin keeps
    // them to its own trusted programs), and whether the box is opened by a
    // finger (KWin's fake input has touch).
    bool screenshots;
    bool finger;
};

class NativeGauge : public Desktop, public testing::WithParamInterface<Native> {};

TEST_P(NativeGauge, SitsInTheCornerWithItsMenuAndBoxHoldingTheKeys) {
    if (!start(GetParam().kind, false) || !start_input()) return;
    auto gauge = this->gauge({});
    ASSERT_TRUE(gauge);
    const plat::Point centre{(kGauge.left + kGauge.right) / 2, (kGauge.top + kGauge.bottom) / 2};
    // Over the gauge the pointer leaves the window below; beside and under
    // the gauge it stays on it.
    ASSERT_TRUE(wait_until(
        [&] {
            move(centre);
            return ask("pointer") == "out";
        },
        "a surface over the top-right corner"))
        << stderr_of(*gauge);
    for (const plat::Point beside :
         {plat::Point{kGauge.left - 3, centre.y}, plat::Point{centre.x, kGauge.bottom + 3}}) {
        move(beside);
        EXPECT_EQ(ask("pointer"), "in") << "the gauge reaches " << beside.x << "," << beside.y;
    }
    if (GetParam().screenshots) {
        EXPECT_TRUE(shows(kGauge, gauge_picture(), "the gauge"));
    }

    // The menu: all of it above the gauge, no key reaching the window below,
    // gone at a click outside.
    const plat::Point status = item_centre(centre, u"Status...");
    const auto menu_over = [&](bool open) {
        return wait_until(
            [&] {
                move(status);
                return ask("pointer") == (open ? "out" : "in");
            },
            open ? "the menu opening" : "the menu closing");
    };
    click(centre);
    ASSERT_TRUE(menu_over(true));
    if (GetParam().screenshots) {
        // The compositor draws the cursor into its screenshots.
        move({0, kHeight - 1});
        const Seen menu = menu_seen(centre);
        EXPECT_TRUE(shows(menu.rect, menu.pixels, "the menu"));
    }
    type("a");
    EXPECT_TRUE(stays([&] { return typed().empty(); }, 1.5)) << "typed while the menu was open: " << typed();
    click({20, kHeight - 20});
    ASSERT_TRUE(menu_over(false));
    // KWin gives the window the keyboard back only at a click on it after
    // the one that closed the menu (which was the menu's); the others at once.
    if (GetParam().kind == CompositorKind::kwin) click({20, kHeight - 20});
    EXPECT_TRUE(wait_until([&] { return ask("focused") == "yes"; }, "the keyboard coming back after the menu"));
    type("b");
    EXPECT_TRUE(wait_until([&] { return typed() == "b"; }, "the key after the menu closed reaching the window"))
        << typed();

    // The box, opened by a finger where the compositor has touch: the keys
    // are its own until it is closed.
    if (GetParam().finger) tap(centre);
    else click(centre);
    ASSERT_TRUE(menu_over(true));
    if (GetParam().finger) tap(status);
    else click(status);
    EXPECT_TRUE(wait_until([&] { return ask("focused") == "no"; }, "the box taking the keyboard"));
    if (GetParam().screenshots) {
        const Seen box = status_box_seen(centre);
        EXPECT_TRUE(shows(box.rect, box.pixels, "the Status box"));
    }
    type("c");
    EXPECT_TRUE(stays([&] { return typed() == "b"; }, 1.5)) << "typed while the box was open: " << typed();
    key("Return");
    EXPECT_TRUE(wait_until([&] { return ask("focused") == "yes"; }, "the keyboard coming back"));
    type("d");
    EXPECT_TRUE(wait_until([&] { return typed() == "bd"; }, "the key after the box reaching the window")) << typed();
    EXPECT_TRUE(gauge->running()) << stderr_of(*gauge);
}

INSTANTIATE_TEST_SUITE_P(Compositors, NativeGauge,
                         testing::Values(Native{CompositorKind::phoc, true, false},
                                         Native{CompositorKind::kwin, false, true}),
                         [](const testing::TestParamInfo<Native> &info) {
                             return voltrim_test::Compositor::name(info.param.kind);
                         });

}  // namespace
}  // namespace compositors_test
