// The seam's contract: one table of cases, run against every driver. What a
// case checks is what the window system above the seam relies on, seen the
// way a person at that display would see it.
#include <functional>

#include <gtest/gtest.h>

#include "screen_under_test.h"

namespace contract {

// The wait's deadline is taken from now() afresh on each pass, so 200 is the length of a silence,
// not a limit on the whole drain. Settling first matters: what a screen's driver kept back while
// settling is handed out here too.
std::vector<Event> ScreenUnderTest::events() {
    settle();
    std::vector<Event> out;
    Event e;
    // A display may still be sending; a driver is quiet once it waited this
    // long for nothing.
    while (driver().wait_event(driver().now() + 200, e)) out.push_back(e);
    return out;
}

namespace {

using plat::ZPlace;

// Draining the events at the end leaves a case with only what its own later steps cause; without
// that, the Expose events of the first showing could satisfy expose_on_uncover before anything was
// uncovered.
NativeId make(ScreenUnderTest &s, const Rect &rect, bool topmost = false, bool shown = true) {
    const NativeId id = s.driver().create_window({u"ContractTest", u"contract", rect, topmost});
    if (shown) s.driver().show_window(id, true);
    s.events();
    return id;
}

// Whether the Expose events for `window` cover `area` (window coordinates).
bool exposes_cover(const std::vector<Event> &events, NativeId window, const Rect &area) {
    // Asked pixel by pixel, so several partial Expose events may cover the area between them and a
    // driver is free to split it. An empty area counts as covered.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            bool covered = false;
            for (const Event &e : events)
                covered = covered || (e.kind == Event::Kind::Expose && e.window == window && e.area.contains({x, y}));
            if (!covered) return false;
        }
    return true;
}

// An ASSERT or a skip inside `run` returns from that function alone, which is enough because the
// test body does nothing after calling it.
struct Case {
    const char *name;
    std::function<void(ScreenUnderTest &)> run;
};

// The names end up in the test names, so they must be unique and hold only letters, digits and
// underscores.
const Case kCases[] = {
    {"create_hidden_until_shown",
     [](ScreenUnderTest &s) {
         const NativeId id = s.driver().create_window({u"ContractTest", u"contract", {100, 80, 146, 104}, false});
         ASSERT_NE(id, 0u);
         // Settled before looking, so that a window which create_window showed by mistake has had
         // time to appear.
         s.settle();
         EXPECT_FALSE(s.visible(id));
         s.driver().show_window(id, true);
         s.settle();
         EXPECT_TRUE(s.visible(id));
         EXPECT_EQ(s.rect(id), (Rect{100, 80, 146, 104}));
     }},
    {"hide",
     [](ScreenUnderTest &s) {
         const NativeId id = make(s, {100, 80, 146, 104});
         s.driver().show_window(id, false);
         s.settle();
         EXPECT_FALSE(s.visible(id));
     }},
    {"move",
     [](ScreenUnderTest &s) {
         const NativeId id = make(s, {100, 80, 146, 104});
         s.driver().move_window(id, {300, 10, 346, 34});
         s.settle();
         EXPECT_EQ(s.rect(id), (Rect{300, 10, 346, 34}));
         EXPECT_TRUE(s.visible(id));
     }},
    {"restack_top_and_bottom",
     [](ScreenUnderTest &s) {
         // The two are initialised left to right, so `older` really is created first. They overlap
         // in {20, 20, 60, 40}; a screen that judges stacking by looking at the display needs such
         // a shared area.
         const NativeId older = make(s, {10, 10, 60, 40}), newer = make(s, {20, 20, 70, 50});
         EXPECT_TRUE(s.above(newer, older)) << "a new window goes on top";
         s.driver().restack_window(older, ZPlace::Top);
         s.settle();
         EXPECT_TRUE(s.above(older, newer));
         s.driver().restack_window(older, ZPlace::Bottom);
         s.settle();
         EXPECT_TRUE(s.above(newer, older));
     }},
    {"topmost_band",
     [](ScreenUnderTest &s) {
         // The band window is made first on purpose: creation order alone would put `plain` on
         // top, so only the topmost flag can explain the expected result.
         const NativeId band = make(s, {10, 10, 60, 40}, true), plain = make(s, {20, 20, 70, 50});
         EXPECT_TRUE(s.above(band, plain)) << "created later, still under the band";
         s.driver().restack_window(plain, ZPlace::Top);
         s.settle();
         EXPECT_TRUE(s.above(band, plain)) << "Top raises only among the ordinary windows";
         s.driver().restack_window(plain, ZPlace::TopMost);
         s.settle();
         EXPECT_TRUE(s.above(plain, band)) << "joining the band puts it on top";
         s.driver().restack_window(plain, ZPlace::NoTopMost);
         s.settle();
         EXPECT_TRUE(s.above(band, plain)) << "leaving the band puts it under";
     }},
    {"band_stays_above_other_programs",
     [](ScreenUnderTest &s) {
         const NativeId band = make(s, {10, 10, 60, 40}, true);
         // This window encloses the band's whole rectangle and comes later, so it would hide the
         // band if stacking went by age.
         const uint64_t other = s.another_program("Other", "other", {0, 0, 100, 100});
         s.events();
         EXPECT_TRUE(s.above(band, other));
     }},
    {"expose_on_uncover",
     [](ScreenUnderTest &s) {
         // `over` lies wholly inside `below`. Its screen rectangle {50, 30, 90, 60} less the
         // origin (10, 10) of `below` gives the {40, 20, 80, 50} expected in window coordinates.
         const NativeId below = make(s, {10, 10, 110, 70}), over = make(s, {50, 30, 90, 60});
         s.driver().show_window(over, false);
         EXPECT_TRUE(exposes_cover(s.events(), below, {40, 20, 80, 50})) << "the uncovered part must repaint";
     }},
    {"find_foreign",
     [](ScreenUnderTest &s) {
         s.another_program("Other", "the title", {200, 200, 260, 240});
         s.settle();
         const std::u16string title = u"the title", wrong = u"another title";
         const auto found = s.driver().find_foreign(u"Other", &title);
         ASSERT_TRUE(found);
         EXPECT_TRUE(s.driver().foreign_exists(*found));
         EXPECT_EQ(s.driver().find_foreign(u"Other", nullptr), found) << "no title matches any";
         EXPECT_FALSE(s.driver().find_foreign(u"Other", &wrong));
         EXPECT_FALSE(s.driver().find_foreign(u"Nobody", nullptr));
     }},
    {"foreign_hide_show_restack",
     [](ScreenUnderTest &s) {
         const uint64_t other = s.another_program("Other", "other", {200, 200, 260, 240});
         // Made after the other program's window and inside its rectangle, so the last check holds
         // only if restack_foreign lifted the other one over it.
         const NativeId ours = make(s, {210, 210, 250, 230});
         s.settle();
         const auto found = s.driver().find_foreign(u"Other", nullptr);
         ASSERT_TRUE(found);
         s.driver().show_foreign(*found, false);
         s.settle();
         EXPECT_FALSE(s.visible(other));
         s.driver().show_foreign(*found, true);
         s.driver().restack_foreign(*found, ZPlace::TopMost);
         s.settle();
         EXPECT_TRUE(s.visible(other));
         EXPECT_TRUE(s.above(other, ours));
     }},
    {"tap_gives_down_and_up_in_window_coordinates",
     [](ScreenUnderTest &s) {
         const NativeId id = make(s, {100, 80, 146, 104});
         if (!s.tap({110, 91})) GTEST_SKIP() << "this display cannot play a tap (xdotool missing?)";
         std::vector<Event> buttons;
         // Other events may come with a tap, such as those for pointer movement, so only the
         // button events are counted and compared.
         for (const Event &e : s.events())
             if (e.kind == Event::Kind::ButtonDown || e.kind == Event::Kind::ButtonUp) buttons.push_back(e);
         ASSERT_EQ(buttons.size(), 2u);
         EXPECT_EQ(buttons[0].kind, Event::Kind::ButtonDown);
         EXPECT_EQ(buttons[1].kind, Event::Kind::ButtonUp);
         // The tap at (110, 91) less the window's origin (100, 80) is (10, 11); a driver reporting
         // screen coordinates fails here.
         for (const Event &e : buttons) {
             EXPECT_EQ(e.window, id);
             EXPECT_EQ(e.pos, (Point{10, 11}));
         }
     }},
};

// Holds a function rather than a screen, so a display is started only when a test runs and each
// test has its own.
struct Driver {
    const char *name;
    std::unique_ptr<ScreenUnderTest> (*make)();
};
// The guards match the builds in which each screen exists; naming one outside them would leave the
// link without its definition.
const Driver kDrivers[] = {
    {"headless", headless_screen},
#ifdef VOLTRIM_HAVE_X11
    {"x11", x11_screen},
    {"x11_scaled", x11_scaled_screen},
#endif
#ifdef VOLTRIM_HAVE_WAYLAND
    {"wayland", wayland_screen},
#endif
};

// GoogleTest finds these by argument-dependent lookup, so they must stay in the namespace of their
// types. Without them a failing parameter would be printed as raw bytes.
void PrintTo(const Driver &d, std::ostream *os) { *os << d.name; }
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class SeamContract : public testing::TestWithParam<std::tuple<Driver, Case>> {};

// unavailable() must be asked before the case runs: a screen that failed to start may have no
// driver for driver() to refer to.
TEST_P(SeamContract, Holds) {
    const auto &[driver, c] = GetParam();
    const auto screen = driver.make();
    if (const std::string why = screen->unavailable(); !why.empty()) GTEST_SKIP() << why;
    c.run(*screen);
}

// Each driver is paired with each case, and the pair is named driver first: "headless" and "hide"
// give "headless_hide".
INSTANTIATE_TEST_SUITE_P(Drivers, SeamContract,
                         testing::Combine(testing::ValuesIn(kDrivers), testing::ValuesIn(kCases)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace contract
