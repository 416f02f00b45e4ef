// Popup menus: where they open, what a tap or a key chooses, and that the
// program underneath keeps running and gets its pixels back.

#include <functional>

#include <gtest/gtest.h>

#include "popup/popups.h"
#include "popup_probe.h"

using namespace popup_probe;
using plat::Point;
using plat::Rect;

namespace {

// Most tests here build a Probe and have it post itself a request, so that the program sits inside
// TrackPopupMenuEx while the test drives the screen from outside. open_menu settles the session
// first, so r.menu() can then be read as a snapshot of the layout, and taps are aimed from its
// rectangles. What the call returned lands in `results` only once the menu has ended; `seen` holds
// the window's messages with their modal depth, and the watcher what the observer was told. These
// records are globals or part of the Probe, and its constructor resets the globals, so each test
// starts with its own Probe.
constexpr UINT kReturn = TPM_RETURNCMD;

// ---- Placement -----------------------------------------------------------

enum class Edge { Left, Right, CentreX, Top, Bottom, CentreY };

// Right and bottom are exclusive: a menu flush with the 240-pixel-wide screen has right == 240,
// though its last column is 239. The centres round down, so a width of 75 at left 83 gives 83 + 37
// = 120.
int edge_of(const Rect &r, Edge e) {
    switch (e) {
    case Edge::Left: return r.left;
    case Edge::Right: return r.right;
    case Edge::CentreX: return r.left + r.width() / 2;
    case Edge::Top: return r.top;
    case Edge::Bottom: return r.bottom;
    case Edge::CentreY: return r.top + r.height() / 2;
    }
    return 0;
}

// One placement case: open at `at` with `flags`, then the named edge on each axis must sit exactly
// on `x` or `y`. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Placement {
    const char *name;
    UINT flags;
    Point at;
    Edge x_edge;
    int x;
    Edge y_edge;
    int y;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of its type. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Placement &c, std::ostream *os) { *os << c.name; }

class MenuPlacement : public testing::TestWithParam<Placement> {};

TEST_P(MenuPlacement, AlignsToThePointAndStaysOnTheScreen) {
    const Placement &c = GetParam();
    Probe r;
    r.open_menu(kReturn | c.flags, c.at);
    auto m = r.menu();
    // menu() gives an empty optional when no menu is open, and the lines below dereference it, so
    // this has to stop the test rather than just record a failure.
    ASSERT_TRUE(m);
    EXPECT_EQ(edge_of(m->rect, c.x_edge), c.x) << "menu at " << m->rect.left << "," << m->rect.top;
    EXPECT_EQ(edge_of(m->rect, c.y_edge), c.y) << "menu at " << m->rect.left << "," << m->rect.top;
    // Clipping to the screen changes nothing only if the whole menu was already on it. The edge
    // checks alone would miss an overhang on the opposite side.
    EXPECT_EQ(m->rect.intersected({0, 0, 240, 320}), m->rect) << "partly off the screen";
    r.session.press(plat::Key::Escape);
}

// The near_ cases show that a menu is shifted, not cut: left-aligned at 235 it would run past 240,
// so it moves left until its right edge is 240. far_off_screen does this on both axes at once. Its
// coordinates travel through MAKELPARAM and come back as shorts, so any point used here must fit
// in -32768 to 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPlacement,
    testing::Values(Placement{"right_edge_at_x", TPM_RIGHTALIGN, {200, 100}, Edge::Right, 200, Edge::Top, 100},
                    Placement{"left_edge_at_x", TPM_LEFTALIGN, {20, 100}, Edge::Left, 20, Edge::Top, 100},
                    Placement{"centred_on_x", TPM_CENTERALIGN, {120, 100}, Edge::CentreX, 120, Edge::Top, 100},
                    Placement{"bottom_at_y", TPM_BOTTOMALIGN, {120, 300}, Edge::Left, 120, Edge::Bottom, 300},
                    Placement{"centred_on_y", TPM_VCENTERALIGN, {120, 160}, Edge::Left, 120, Edge::CentreY, 160},
                    Placement{"near_left_edge", TPM_RIGHTALIGN, {10, 100}, Edge::Left, 0, Edge::Top, 100},
                    Placement{"near_right_edge", TPM_LEFTALIGN, {235, 100}, Edge::Right, 240, Edge::Top, 100},
                    Placement{"near_bottom_edge", TPM_TOPALIGN, {100, 315}, Edge::Left, 100, Edge::Bottom, 320},
                    Placement{"near_top_edge", TPM_BOTTOMALIGN, {100, 5}, Edge::Left, 100, Edge::Top, 0},
                    Placement{"far_off_screen", TPM_RIGHTALIGN, {-5000, 30000}, Edge::Left, 0, Edge::Bottom, 320}),
    [](const testing::TestParamInfo<Placement> &info) { return std::string(info.param.name); });

TEST(Menu, ItemsStackInOrderInsideTheMenuAndSeparatorsAreThin) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    auto m = r.menu();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->items.size(), kItemTexts.size());
    for (size_t i = 0; i < m->items.size(); ++i) {
        const auto &item = m->items[i];
        // The view marks a separator by a flag, while kItemTexts writes it as "-", so the flag is
        // turned into that text before comparing.
        EXPECT_EQ(item.separator ? u"-" : item.text, kItemTexts[i]) << i;
        EXPECT_EQ(item.rect.intersected(m->rect), item.rect) << "item " << i << " sticks out";
        EXPECT_FALSE(item.rect.empty()) << i;
        if (i > 0) {
            // As bottom is exclusive, equality means there is neither a gap nor an overlap between
            // neighbours, so no tap between two items can fall through.
            EXPECT_EQ(item.rect.top, m->items[i - 1].rect.bottom) << i;
        }
    }
    // By index the probe's menu is 0 Alpha, 1 Beta, 2 the separator, 3 Gamma and 4 Off, which is
    // grayed. The other tests rely on the same numbering.
    EXPECT_LT(m->items[2].rect.height(), m->items[0].rect.height());
    EXPECT_TRUE(m->items[4].grayed);
    EXPECT_EQ(m->highlighted, -1);
    r.session.press(plat::Key::Escape);
}

TEST(Menu, IsWiderThanItsLongestTextAndItsFrameAndBackgroundShow) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    auto m = r.menu();
    ASSERT_TRUE(m);
    plat::Font font(plat::kTextPixels);
    // Both the width check and the ink count below need real glyphs, so they mean nothing without
    // a font.
    if (!font.available()) GTEST_SKIP() << "no system font";
    EXPECT_GT(m->rect.width(), font.measure(u"Gamma") + 10);

    const plat::Surface shot = r.session.device().screenshot();
    EXPECT_EQ(shot.at(m->rect.left, m->rect.top), plat::look::kFrame);
    EXPECT_EQ(shot.at(m->rect.right - 1, m->rect.bottom - 1), plat::look::kFrame);
    EXPECT_EQ(shot.at(m->rect.left + 2, m->rect.top + 1), plat::look::kFace);
    // Some ink in the first item's text, none of it the highlight.
    auto dark = [](plat::Pixel p) {
        // Dark means that each of the three low bytes is below 0x80; the top byte is ignored.
        // 0x336699 is not dark, since its last byte is 0x99.
        return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    };
    int ink = 0;
    const Rect alpha = m->items[0].rect;
    for (int y = alpha.top; y < alpha.bottom; ++y)
        for (int x = alpha.left; x < alpha.right; ++x) {
            ink += dark(shot.at(x, y)) ? 1 : 0;
            // A highlight colour that happened to be dark would be counted as ink, so it is ruled
            // out pixel by pixel.
            ASSERT_NE(shot.at(x, y), plat::look::kHighlight) << x << "," << y;
        }
    EXPECT_GT(ink, 10);
    const Rect sep = m->items[2].rect;
    EXPECT_EQ(shot.at(sep.left + sep.width() / 2, sep.top + sep.height() / 2), plat::look::kSeparator);
    r.session.press(plat::Key::Escape);
}

// ---- Choosing ------------------------------------------------------------

struct Choice {
    // `act` gets the layout as it was when the menu opened. `expected` is the identifier returned,
    // or 0 when the menu must end with nothing chosen.
    const char *name;
    std::function<void(Probe &, const plat::MenuView &)> act;
    int expected;
};
void PrintTo(const Choice &c, std::ostream *os) { *os << c.name; }

void tap_item(Probe &r, const plat::MenuView &m, size_t i) { r.session.tap(centre(m.items[i].rect)); }
void keys(Probe &r, std::initializer_list<plat::Key> ks) {
    for (plat::Key k : ks) r.session.press(k);
}
// Unlike a tap, the press and the release can be at different points. Settling in between lets the
// menu handle the press before the release arrives.
void press_release(Probe &r, Point down, Point up) {
    r.session.device().press_at(down, true);
    r.session.settle();
    r.session.device().press_at(up, false);
    r.session.settle();
}

using K = plat::Key;

class MenuChoice : public testing::TestWithParam<Choice> {};

TEST_P(MenuChoice, ReturnsTheChosenIdentifierAndTakesItsWindowAway) {
    Probe r;
    // Hanging the menu to the left of x = 200 leaves screen on its left side, which the cases that
    // tap or release outside need.
    r.open_menu(kReturn | TPM_RIGHTALIGN, {200, 60});
    auto m = r.menu();
    ASSERT_TRUE(m);
    GetParam().act(r, *m);
    // Comparing the whole vector also proves that the call returned exactly once.
    EXPECT_EQ(results, std::vector<int>{GetParam().expected});
    EXPECT_FALSE(r.menu());
    EXPECT_EQ(r.windows_of(plat::kMenuClass), 0);
    ASSERT_EQ(r.watcher.closed.size(), 1u);
    EXPECT_EQ(r.watcher.closed[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuChoice,
    testing::Values(
        Choice{"tap_first", [](Probe &r, const plat::MenuView &m) { tap_item(r, m, 0); }, kAlpha},
        Choice{"tap_below_separator", [](Probe &r, const plat::MenuView &m) { tap_item(r, m, 3); }, kGamma},
        Choice{"tap_item_edge", [](Probe &r, const plat::MenuView &m) {
                   // This is the last pixel that still belongs to Beta; one row lower starts the
                   // separator, where a tap chooses nothing.
                   r.session.tap({m.items[1].rect.right - 1, m.items[1].rect.bottom - 1});
               }, kBeta},
        Choice{"tap_separator", [](Probe &r, const plat::MenuView &m) { tap_item(r, m, 2); }, 0},
        Choice{"tap_grayed", [](Probe &r, const plat::MenuView &m) { tap_item(r, m, 4); }, 0},
        Choice{"tap_frame", [](Probe &r, const plat::MenuView &m) { r.session.tap(m.rect.origin()); }, 0},
        Choice{"tap_outside", [](Probe &r, const plat::MenuView &) { r.session.tap({5, 300}); }, 0},
        Choice{"tap_just_left", [](Probe &r, const plat::MenuView &m) {
                   // The height is that of the first item, so only the column puts this tap
                   // outside.
                   r.session.tap({m.rect.left - 1, m.items[0].rect.top + 2});
               }, 0},
        Choice{"slide_to_another_item", [](Probe &r, const plat::MenuView &m) {
                   // The item under the release counts, not the one under the press: down on Alpha
                   // and up on Beta gives Beta.
                   press_release(r, centre(m.items[0].rect), centre(m.items[1].rect));
               }, kBeta},
        Choice{"slide_off_the_menu", [](Probe &r, const plat::MenuView &m) {
                   press_release(r, centre(m.items[0].rect), {5, 300});
               }, 0},
        Choice{"escape", [](Probe &r, const plat::MenuView &) { keys(r, {K::Escape}); }, 0},
        Choice{"enter_with_nothing_highlighted", [](Probe &r, const plat::MenuView &) { keys(r, {K::Enter}); }, 0},
        Choice{"down_enter", [](Probe &r, const plat::MenuView &) { keys(r, {K::Down, K::Enter}); }, kAlpha},
        Choice{"down_skips_separator", [](Probe &r, const plat::MenuView &) {
                   // The highlight goes 0, 1, 3: the third Down steps over the separator at 2.
                   keys(r, {K::Down, K::Down, K::Down, K::Enter});
               }, kGamma},
        // The keys stop on a grayed item, as on the desktop, but Enter there chooses nothing.
        Choice{"down_stops_on_grayed", [](Probe &r, const plat::MenuView &) {
                   keys(r, {K::Down, K::Down, K::Down, K::Down, K::Enter});
               }, 0},
        Choice{"down_wraps_past_grayed", [](Probe &r, const plat::MenuView &) {
                   // The highlight goes 0, 1, 3, 4 and then wraps to 0.
                   keys(r, {K::Down, K::Down, K::Down, K::Down, K::Down, K::Enter});
               }, kAlpha},
        Choice{"up_starts_at_last_item", [](Probe &r, const plat::MenuView &) { keys(r, {K::Up, K::Enter}); }, 0},
        Choice{"up_skips_separator", [](Probe &r, const plat::MenuView &) {
                   // The highlight goes 4, 3, 1: it starts at the grayed last item and steps over
                   // the separator.
                   keys(r, {K::Up, K::Up, K::Up, K::Enter});
               }, kBeta},
        Choice{"key_then_tap_tap_wins", [](Probe &r, const plat::MenuView &m) {
                   keys(r, {K::Down});
                   tap_item(r, m, 1);
               }, kBeta}),
    [](const testing::TestParamInfo<Choice> &info) { return std::string(info.param.name); });

TEST(Menu, HighlightFollowsThePointerAndTheKeys) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    auto m = r.menu();
    ASSERT_TRUE(m);
    // Takes a new screenshot on each call, so it tells what is drawn now, apart from what the view
    // reports. The pixel is near the item's corner, where the background shows rather than the
    // text.
    auto lit = [&](size_t i) {
        const plat::Surface shot = r.session.device().screenshot();
        const Rect rc = m->items[i].rect;
        return shot.at(rc.left + 2, rc.top + 1) == plat::look::kHighlight;
    };
    EXPECT_FALSE(lit(0));
    // The press is held and not released, as a release on Beta would choose it and close the menu.
    r.session.device().press_at(centre(m->items[1].rect), true);
    r.session.settle();
    EXPECT_EQ(r.menu()->highlighted, 1);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(0));
    r.session.press(K::Down);  // from Beta on, past the separator
    EXPECT_EQ(r.menu()->highlighted, 3);
    EXPECT_TRUE(lit(3));
    EXPECT_FALSE(lit(1));
    r.session.press(K::Escape);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST(Menu, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
    Probe r;
    r.open_menu(0, {20, 20});
    tap_item(r, *r.menu(), 1);
    r.open_menu(0, {20, 20});
    r.session.press(K::Escape);

    // Without TPM_RETURNCMD the return value is TRUE for a choice and for Escape alike, so only
    // WM_COMMAND tells them apart. The single command below shows that the cancelled menu posted
    // none.
    EXPECT_EQ(results, (std::vector<int>{TRUE, TRUE}));
    std::vector<WPARAM> commands;
    for (const Seen &s : seen)
        if (s.message == WM_COMMAND) commands.push_back(s.wParam);
    EXPECT_EQ(commands, std::vector<WPARAM>{kBeta});
}

TEST(Menu, BadMenusAndOwnersFailAtOnce) {
    Probe r;
    const HMENU stale = r.session.with_program([] {
        HMENU m = CreatePopupMenu();
        AppendMenuW(m, MF_STRING, 1, u"x");
        DestroyMenu(m);
        return m;
    });
    const HMENU empty = r.session.with_program([] { return CreatePopupMenu(); });
    struct Case {
        const char *name;
        HMENU menu;
        HWND owner;
    };
    // None of these may enter a modal loop: they run here, as the program.
    for (const Case &c : {Case{"null", nullptr, window}, Case{"stale", stale, window},
                          Case{"forged", reinterpret_cast<HMENU>(0x1238), window}, Case{"empty", empty, window},
                          Case{"dead_owner", menu, reinterpret_cast<HWND>(0x7770)}}) {
        // Calls the function directly instead of through open_menu_at, so nothing is added to
        // `results` and the return value is checked here.
        EXPECT_EQ(r.session.with_program([&] { return TrackPopupMenuEx(c.menu, kReturn, 10, 10, c.owner, nullptr); }),
                  0)
            << c.name;
    }
    EXPECT_TRUE(r.watcher.opened.empty());
    EXPECT_EQ(r.windows_of(plat::kMenuClass), 0);
}

TEST(Menu, TellsTheObserverWhatItShowedAndWhatWasChosen) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    ASSERT_EQ(r.watcher.opened.size(), 1u);
    EXPECT_EQ(r.watcher.opened[0], kItemTexts);
    EXPECT_TRUE(r.watcher.closed.empty());
    tap_item(r, *r.menu(), 1);
    EXPECT_EQ(r.watcher.closed, std::vector<int>{kBeta});
}

// ---- The program around it ------------------------------------------------

TEST(Menu, WhatItCoveredIsRepaintedWhenItCloses) {
    Probe r;
    const plat::Surface before = r.session.device().screenshot();
    r.open_menu(kReturn, {60, 80});
    auto m = r.menu();
    ASSERT_TRUE(m);
    EXPECT_NE(r.session.device().screenshot().pixels(), before.pixels());
    // Drops the messages from the menu's opening, so that the count below covers only its closing.
    seen.clear();
    r.session.press(K::Escape);
    // Depth 0 means the paint arrived after TrackPopupMenuEx had returned, from the program's own
    // loop.
    EXPECT_EQ(r.count(WM_PAINT, 0), 1);
    EXPECT_EQ(r.session.device().screenshot().pixels(), before.pixels());
}

TEST(Menu, TimersAndPaintsKeepComingWhileItIsOpen) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    r.session.advance(3000);
    // The probe's timer fires every 1000 ms, so 3000 ms give three ticks. Depth 1 shows that the
    // menu's own loop delivered them.
    EXPECT_EQ(r.count(WM_TIMER, 1), 3);
    r.session.with_program([] { return InvalidateRect(window, nullptr, TRUE); });
    r.session.settle();
    // The count runs from the probe's start, so it also shows that opening the menu made the owner
    // paint nothing at depth 1.
    EXPECT_EQ(r.count(WM_PAINT, 1), 1);
    EXPECT_TRUE(r.menu());
    r.session.press(K::Escape);
    EXPECT_TRUE(results == std::vector<int>{0});
}

TEST(Menu, StaysAboveAProgramThatRaisesItselfOnEveryTick) {
    Probe r;
    // Must come after the Probe is built, as its constructor clears this flag.
    raise_on_tick = true;
    r.open_menu(kReturn, {20, 20});
    const plat::Surface before = r.session.device().screenshot();
    r.session.advance(2000);
    EXPECT_EQ(r.count(WM_TIMER, 1), 2);
    EXPECT_EQ(r.session.device().stacking().back()->class_name, plat::kMenuClass);
    EXPECT_EQ(r.session.device().screenshot().pixels(), before.pixels());
    r.session.press(K::Escape);
}

TEST(Menu, ASecondMenuWhileOneIsOpenFails) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    menu_on_tick = true;
    r.session.advance(1000);
    // Switched off after the one tick, or later ticks would add further zeros to `results`.
    menu_on_tick = false;
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(r.windows_of(plat::kMenuClass), 1);
    tap_item(r, *r.menu(), 0);
    // The inner call failed while the outer one was still waiting, so its 0 comes first.
    EXPECT_EQ(results, (std::vector<int>{0, kAlpha}));
}

struct Ending {
    const char *name;
    std::function<void(Probe &)> act;
    int exit_code;
};
void PrintTo(const Ending &c, std::ostream *os) { *os << c.name; }

class MenuEnding : public testing::TestWithParam<Ending> {};

// The loop outside must end too, with the code of the quit.
TEST_P(MenuEnding, EndsTheMenuAndTheProgram) {
    Probe r;
    r.open_menu(kReturn, {20, 20});
    ASSERT_TRUE(r.menu());
    GetParam().act(r);
    EXPECT_FALSE(r.session.running());
    // 7 is what the probe posts when its window is destroyed; the quit_posted case sends 5 itself.
    EXPECT_EQ(r.session.exit_code(), GetParam().exit_code);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(r.windows_of(plat::kMenuClass), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuEnding,
                         // A quit waits for the menu to close, as on the desktop.
                         testing::Values(Ending{"quit_posted",
                                                [](Probe &r) {
                                                    r.session.with_program([] {
                                                        PostQuitMessage(5);
                                                        return 0;
                                                    });
                                                    r.session.settle();
                                                    // The quit is already pending here, yet the menu
                                                    // must still be up. A failure leaves only this
                                                    // lambda, and the checks in the test body still run.
                                                    ASSERT_TRUE(r.menu());
                                                    keys(r, {K::Escape});
                                                },
                                                5},
                                         Ending{"system_close", [](Probe &r) { r.session.close(); }, 7}),
                         [](const testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });

TEST(Menu, AProgramThatTookTheClassNameGetsNoMenuAndAReason) {
    Probe r;
    testing::internal::CaptureStderr();
    const int got = r.session.with_program([] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProcW;
        // The system's own class name for menu windows. Taking it first makes the layer unable to
        // register its own.
        wc.lpszClassName = u"#32768";
        RegisterClassW(&wc);
        return TrackPopupMenuEx(menu, kReturn, 10, 10, window, nullptr);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, 0);
    EXPECT_NE(err.find("#32768"), std::string::npos) << err;
}

}  // namespace

// TPM_NONOTIFY keeps the menu's opening and WM_UNINITMENUPOPUP from the
// owner, as recorded; the highlight, the end and the choice still come.
TEST(Menu, NoNotifyTellsTheOwnerNothingOfTheMenusOpening) {
    // The first round, without the flag, shows that WM_INITMENU is recorded at all; otherwise its
    // absence in the second would prove nothing.
    Probe r;
    r.open_menu(kReturn, {20, 20});
    keys(r, {K::Down, K::Enter});
    EXPECT_EQ(r.params_of(WM_INITMENU).size(), 1u);

    // Only `seen` is cleared, so `results` below holds the choices of both rounds.
    seen.clear();
    r.open_menu(kReturn | TPM_NONOTIFY, {20, 20});
    keys(r, {K::Down, K::Enter});
    EXPECT_EQ(results, (std::vector<int>{kAlpha, kAlpha}));
    EXPECT_TRUE(r.params_of(WM_INITMENU).empty());
    // The low word is the item and the high word its flags. The last entry, 0 with 0xFFFF, is how
    // Win32 tells the owner that the menu has closed.
    EXPECT_EQ(r.params_of(WM_MENUSELECT), (std::vector<WPARAM>{MAKEWPARAM(kAlpha, MF_HILITE), MAKEWPARAM(0, 0xFFFF)}));
}

// A menu never takes the activation from its owner.
TEST(Menu, LeavesTheActivationWithItsOwner) {
    Probe r;
    seen.clear();
    r.open_menu(kReturn, {20, 20});
    keys(r, {K::Escape});
    // Checked after the menu has closed, so it covers both the opening and the closing, and a loss
    // of activation as well as a gain.
    EXPECT_TRUE(r.params_of(WM_ACTIVATE).empty());
}
