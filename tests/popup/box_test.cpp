// Message boxes: their size and place, what closes them, and that the
// program behind them keeps running and can open more on top.

#include <functional>

#include <gtest/gtest.h>

#include "popup/popups.h"
#include "popup_probe.h"

using namespace popup_probe;
using plat::Point;
using plat::Rect;
using K = plat::Key;

namespace {

// Opens a box, notes where it was, closes it with Enter.
plat::BoxView shown_box(Probe &r, const BoxArgs &args) {
    // The box stays open after this returns, so the test can look at it while the program waits
    // for an answer.
    r.open_box(args);
    auto b = r.box_view();
    // ASSERT_TRUE cannot be used here, as it returns without a value. The check records the
    // failure, and value_or below hands back an empty view instead of reading a missing one.
    EXPECT_TRUE(b) << "no box opened";
    r.session.press(K::Enter);
    return b.value_or(plat::BoxView{});
}

struct Growth {
    const char *name;
    BoxArgs small;
    BoxArgs big;
    // False for wider or taller means that the size must stay equal, not that it does not matter.
    bool wider;
    bool taller;
};
// GoogleTest finds this by the argument's type and prints the name in failure messages, in place
// of the raw bytes of the struct.
void PrintTo(const Growth &c, std::ostream *os) { *os << c.name; }

// Carries the parameter only; the probe is made in the test body.
class BoxSize : public testing::TestWithParam<Growth> {};

TEST_P(BoxSize, GrowsWithItsText) {
    const Growth &g = GetParam();
    Probe r;
    // Both boxes open in the same probe, one after the other, so their text, caption and type are
    // what differs between them.
    const plat::BoxView a = shown_box(r, g.small), b = shown_box(r, g.big);
    if (g.wider) EXPECT_GT(b.rect.width(), a.rect.width());
    else EXPECT_EQ(b.rect.width(), a.rect.width());
    if (g.taller) EXPECT_GT(b.rect.height(), a.rect.height());
    else EXPECT_EQ(b.rect.height(), a.rect.height());
}

// Each case changes one thing that should move the size in a known direction. The last argument
// makes the case names part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxSize,
    testing::Values(
        Growth{"longer_line", {u"Short"}, {u"Short, and then longer"}, true, false},
        Growth{"more_lines", {u"One"}, {u"One\nTwo\nThree\nFour"}, false, true},
        Growth{"long_second_line", {u"One\nTwo"}, {u"One\nTwo, a bit longer"}, true, false},
        Growth{"too_wide_breaks_between_words",
               {u"A few words"},
               {u"A sentence of many words, far too wide for the screen, breaks between its words"},
               true,
               true},
        Growth{"crlf_is_one_break", {u"One\nTwo"}, {u"One\r\nTwo"}, false, false},
        Growth{"long_caption", {u"x", u"Box"}, {u"x", u"A caption far longer than its text"}, true, false},
        Growth{
            "with_icon", {u"Some text here", u"c", MB_OK}, {u"Some text here", u"c", MB_ICONINFORMATION}, true, true}),
    [](const testing::TestParamInfo<Growth> &info) { return std::string(info.param.name); });

TEST(Box, IsCentredWithItsButtonCentredBelowTheText) {
    Probe r;
    r.open_box({u"BatteryVoltage: 3987 mV\nBatteryTemperature: 31 C", u"Bttery Status"});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // Comparing the sum of the edges with the screen width avoids halves. An odd width cannot be
    // centred exactly: 101 pixels from 69 to 170 add up to 239, hence the tolerance of 1.
    EXPECT_NEAR(b->rect.left + b->rect.right, 240, 1);
    EXPECT_NEAR(b->rect.top + b->rect.bottom, 320, 1);
    // A rect that equals its own intersection with the box lies wholly inside it.
    EXPECT_EQ(b->ok().intersected(b->rect), b->ok());
    EXPECT_NEAR(b->ok().left + b->ok().right, b->rect.left + b->rect.right, 1);
    EXPECT_GT(b->ok().top, b->rect.top + b->rect.height() / 2);
    EXPECT_EQ(b->caption, u"Bttery Status");
    EXPECT_EQ(b->text, u"BatteryVoltage: 3987 mV\nBatteryTemperature: 31 C");
    r.session.press(K::Enter);
}

TEST(Box, DrawsCaptionBarIconBodyAndButton) {
    Probe r;
    r.open_box({u"Hello", u"Probe"});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // One picture serves the checks below, so they judge the same moment.
    const plat::Surface shot = r.session.device().screenshot();
    const Rect box = b->rect;
    EXPECT_EQ(shot.at(box.left, box.top), plat::look::kFrame);
    EXPECT_EQ(shot.at(box.right - 2, box.top + 2), plat::look::kCaption);
    EXPECT_EQ(shot.at(box.left + 3, box.bottom - 3), plat::look::kFace);
    EXPECT_EQ(shot.at(b->ok().left + 3, b->ok().top + 3), plat::look::kButtonFace);
    // The icon: blue around a white "i", somewhere in the body's left part.
    int blue = 0;
    // Starts 20 rows down to leave out the caption bar and stops above the button, so that neither
    // adds to the count.
    for (int y = box.top + 20; y < b->ok().top; ++y)
        for (int x = box.left; x < box.left + 40; ++x) {
            const plat::Pixel p = shot.at(x, y);
            // Blue is the low byte and red the third: 0x0000FF counts, while white, 0xFFFFFF,
            // fails on its red. A light face or the white letter thus adds nothing.
            blue += ((p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) < 0x60) ? 1 : 0;
        }
    EXPECT_GT(blue, 100);
    r.session.press(K::Enter);
}

struct Closing {
    const char *name;
    // Gets the view taken before the action, so a case can aim at the button or the window handle.
    std::function<void(Probe &, const plat::BoxView &)> act;
    bool closes;
};
void PrintTo(const Closing &c, std::ostream *os) { *os << c.name; }

class BoxClosing : public testing::TestWithParam<Closing> {};

TEST_P(BoxClosing, ClosesOnlyByItsButtonOrAKey) {
    Probe r;
    r.open_box();
    auto b = r.box_view();
    ASSERT_TRUE(b);
    GetParam().act(r, *b);
    if (GetParam().closes) {
        // Comparing the whole list also catches a box that answers twice.
        EXPECT_EQ(results, std::vector<int>{IDOK});
        EXPECT_FALSE(r.box_view());
        EXPECT_EQ(r.windows_of(plat::kBoxClass), 0);
        // The watcher is told the caption of the closed box, once.
        EXPECT_EQ(r.watcher.boxes_closed, std::vector<std::u16string>{u"Probe"});
    } else {
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(r.box_view());
        // The same window handle means the box stayed open, rather than closing and being replaced
        // by another.
        EXPECT_EQ(r.box_view()->window, b->window);
        // The failed attempt must not leave the box stuck: a key still closes it. With OK as the
        // sole button, Escape answers IDOK.
        r.session.press(K::Escape);
        EXPECT_EQ(results, std::vector<int>{IDOK});
    }
}

// Presses at one point and releases at another. Settling in between lets the program handle the
// press before the release arrives.
void press_release(Probe &r, Point down, Point up) {
    r.session.device().press_at(down, true);
    r.session.settle();
    r.session.device().press_at(up, false);
    r.session.settle();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxClosing,
    testing::Values(Closing{"tap_ok", [](Probe &r, const plat::BoxView &b) { r.session.tap(centre(b.ok())); }, true},
                    Closing{"tap_ok_corner",
                            [](Probe &r, const plat::BoxView &b) {
                                // Right and bottom are exclusive, so this is the last pixel that
                                // still belongs to the button.
                                r.session.tap({b.ok().right - 1, b.ok().bottom - 1});
                            },
                            true},
                    Closing{"enter", [](Probe &r, const plat::BoxView &) { r.session.press(K::Enter); }, true},
                    Closing{"escape", [](Probe &r, const plat::BoxView &) { r.session.press(K::Escape); }, true},
                    Closing{"space", [](Probe &r, const plat::BoxView &) { r.session.press(K::Space); }, true},
                    Closing{"system_close_of_the_box",
                            [](Probe &r, const plat::BoxView &b) {
                                // Posted rather than sent, so the message waits in the queue until
                                // the box's own loop takes it; the settle below gives it the
                                // chance.
                                r.session.with_program([&] { return PostMessageW(b.window, WM_CLOSE, 0, 0); });
                                r.session.settle();
                            },
                            true},
                    Closing{"tap_text", [](Probe &r, const plat::BoxView &b) { r.session.tap(centre(b.rect)); }, false},
                    Closing{"tap_caption",
                            [](Probe &r, const plat::BoxView &b) {
                                r.session.tap({b.rect.left + 20, b.rect.top + 4});
                            },
                            false},
                    Closing{"tap_just_below_ok",
                            [](Probe &r, const plat::BoxView &b) {
                                // The bottom edge is exclusive, so this is the first row below the
                                // button.
                                r.session.tap({centre(b.ok()).x, b.ok().bottom});
                            },
                            false},
                    Closing{"press_ok_release_beside",
                            [](Probe &r, const plat::BoxView &b) {
                                // Sliding off the button before the release takes the press back.
                                press_release(r, centre(b.ok()), {b.ok().left - 3, centre(b.ok()).y});
                            },
                            false},
                    Closing{"press_beside_release_on_ok",
                            [](Probe &r, const plat::BoxView &b) {
                                // A release on the button without a press on it is no click.
                                press_release(r, {b.ok().left - 3, centre(b.ok()).y}, centre(b.ok()));
                            },
                            false}),
    [](const testing::TestParamInfo<Closing> &info) { return std::string(info.param.name); });

TEST(Box, ButtonLooksPressedWhileHeld) {
    Probe r;
    r.open_box();
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // One pixel in from the corner lies on the button's raised edge, which is light at rest and
    // turns to shadow when pushed.
    const plat::Pixel up = r.session.device().screenshot().at(b->ok().left + 1, b->ok().top + 1);
    r.session.device().press_at(centre(b->ok()), true);
    // The pressed look is painted by the program, so the picture below has to wait until it has
    // handled the press.
    r.session.settle();
    const plat::Pixel down = r.session.device().screenshot().at(b->ok().left + 1, b->ok().top + 1);
    EXPECT_EQ(up, plat::look::kButtonLight);
    EXPECT_EQ(down, plat::look::kButtonShadow);
    // Held down, the button has not answered yet; the release over it does that.
    r.session.device().press_at(centre(b->ok()), false);
    r.session.settle();
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

// As on the device: Space pushes the button, and the box answers when the
// key comes up.
TEST(Box, SpacePushesTheButtonAndAnswersOnRelease) {
    Probe r;
    r.open_box();
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // Sends the key-down half alone, where press would send the key-up as well and close the box
    // at once.
    r.session.device().key_event(K::Space, true);
    r.session.settle();
    EXPECT_EQ(r.session.device().screenshot().at(b->ok().left + 1, b->ok().top + 1), plat::look::kButtonShadow);
    // The button looks pushed, yet no answer has been given and the box is still there.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(r.box_view());
    r.session.device().key_event(K::Space, false);
    r.session.settle();
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

TEST(Box, NullTextAndCaptionReadAsEmptyAndError) {
    Probe r;
    // A null caption gets a default title, while null text shows as an empty body and does not
    // stop the box from opening.
    r.open_box({nullptr, nullptr, MB_OK});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->caption, u"Error");
    EXPECT_EQ(b->text, u"");
    ASSERT_EQ(r.watcher.boxes.size(), 1u);
    // The watcher hears the caption first and the text second, with the nulls already replaced as
    // in the view.
    EXPECT_EQ(r.watcher.boxes[0].first, u"Error");
    EXPECT_EQ(r.watcher.boxes[0].second, u"");
    r.session.press(K::Enter);
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

TEST(Box, ABrokenLineKeepsTheBoxClearOfTheScreenEdges) {
    Probe r;
    r.open_box({u"A sentence of many words, far too wide for the screen, breaks between its words", u"Wide"});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // The screen is 240 wide, so 4 and 236 leave a margin of four pixels on either side even when
    // the text had to be broken.
    EXPECT_GE(b->rect.left, 4);
    EXPECT_LE(b->rect.right, 236);
    r.session.press(K::Enter);
}

TEST(Box, TextTooBigForTheScreenIsCutButTheButtonStays) {
    std::u16string huge;
    // Sixty lines of 150 wide letters are too much in both directions, and without spaces the
    // lines offer no break between words. The string lives until the test ends, so the pointer
    // passed below stays valid while the box is open.
    for (int line = 0; line < 60; ++line) huge += std::u16string(150, u'W') + u"\n";
    Probe r;
    r.open_box({huge.c_str(), u"Huge"});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    const Rect screen{0, 0, 240, 320};
    EXPECT_EQ(b->rect.intersected(screen), b->rect);
    EXPECT_EQ(b->ok().intersected(b->rect), b->ok());
    // An empty rect could pass the containment check above, so the button must also have an area.
    EXPECT_FALSE(b->ok().empty());
    // Being inside the screen is not enough: the button must still take a tap, or the box could
    // not be closed by pen.
    r.session.tap(centre(b->ok()));
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

struct Band {
    const char *name;
    UINT type;
    bool topmost;
};
void PrintTo(const Band &c, std::ostream *os) { *os << c.name; }

class BoxBand : public testing::TestWithParam<Band> {};

TEST_P(BoxBand, IsTopMostOnlyWhenAsked) {
    Probe r;
    r.open_box({u"Hello", u"Probe", GetParam().type});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    const plat::headless::ScreenWindow *w = nullptr;
    // Looks the box up by its window class, since the probe's own window is in the list too.
    for (const auto *each : r.session.device().stacking())
        if (each->class_name == plat::kBoxClass) w = each;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->topmost, GetParam().topmost);
    EXPECT_EQ(w->title, u"Probe");
    // The last entry is the frontmost window. A plain box also opens in front; the topmost flag is
    // what differs.
    EXPECT_EQ(r.session.device().stacking().back(), w);
    r.session.press(K::Enter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxBand,
                         testing::Values(Band{"topmost", MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST, true},
                                         Band{"plain", MB_OK, false}),
                         [](const testing::TestParamInfo<Band> &info) { return std::string(info.param.name); });

// ---- The program around it ------------------------------------------------

TEST(Box, TimersAndPaintsKeepComingWhileItIsOpen) {
    Probe r;
    r.open_box();
    r.session.advance(3000);
    // The probe's timer ticks once a second, so 3000 ms bring three ticks. They are counted under
    // 1, the count for messages that arrive while one box is open.
    EXPECT_EQ(r.count(WM_TIMER, 1), 3);
    // This merely marks the window as needing paint. WM_PAINT comes later from the message loop,
    // which here is the box's, so the session has to settle before the count.
    r.session.with_program([] { return InvalidateRect(window, nullptr, TRUE); });
    r.session.settle();
    EXPECT_EQ(r.count(WM_PAINT, 1), 1);
    r.session.press(K::Enter);
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

TEST(Box, TheWindowBehindStaysTappableAndCanOpenAMenuOnTop) {
    Probe r;
    // Makes the probe answer a tap on its window by opening a menu, which then runs inside the
    // box's loop.
    tap_opens_menu = true;
    r.open_box({u"Outer", u"Probe"});
    const auto outer = r.box_view();
    ASSERT_TRUE(outer);
    r.session.tap({20, 300});  // on the probe, beside the box
    EXPECT_EQ(r.count(WM_LBUTTONUP, 1), 1);
    auto m = r.menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(r.session.device().stacking().back()->class_name, plat::kMenuClass);
    r.session.tap(centre(m->items[0].rect));
    // The menu answers while the box is still waiting, so its result comes first and stands alone.
    EXPECT_EQ(results, std::vector<int>{kAlpha});
    ASSERT_TRUE(r.box_view());
    // Closing the menu must leave the box below it untouched: same window, same text.
    EXPECT_EQ(r.box_view()->window, outer->window);
    EXPECT_EQ(r.box_view()->text, u"Outer");
    r.session.press(K::Enter);
    EXPECT_EQ(results, (std::vector<int>{kAlpha, IDOK}));
}

// As on the desktop: the owner takes no taps while its box is open, and
// hears of it with WM_ENABLE both ways.
TEST(Box, AnOwnedBoxDisablesItsOwnerUntilItCloses) {
    Probe r;
    BoxArgs owned;
    owned.owned = true;
    r.open_box(owned);
    ASSERT_TRUE(r.box_view());
    EXPECT_FALSE(r.session.with_program([] { return IsWindowEnabled(window); }));
    // The owner hears once that it was disabled.
    EXPECT_EQ(r.count(WM_ENABLE, 1), 1);
    r.session.tap({20, 300});  // on the owner, beside the box
    // The tap falls on the owner, but a disabled window gets no pen messages.
    EXPECT_EQ(r.count(WM_LBUTTONUP, 1), 0);
    r.session.press(K::Enter);
    EXPECT_EQ(results, std::vector<int>{IDOK});
    EXPECT_TRUE(r.session.with_program([] { return IsWindowEnabled(window); }));
    // The second WM_ENABLE is still counted under 1: the owner is enabled again before the box
    // call returns. The tap below, after the return, is counted under 0.
    EXPECT_EQ(r.count(WM_ENABLE, 1), 2);
    r.session.tap({20, 300});
    EXPECT_EQ(r.count(WM_LBUTTONUP, 0), 1);
}

TEST(Box, ABoxInsideABoxIsTheInnermostUntilItCloses) {
    Probe r;
    r.open_box({u"Outer", u"One"});
    const auto outer = r.box_view();
    r.open_box({u"Inner", u"Two"});
    const auto inner = r.box_view();
    ASSERT_TRUE(outer && inner);
    EXPECT_NE(inner->window, outer->window);
    EXPECT_EQ(inner->text, u"Inner");
    // The outer box stays on the screen while the inner one has the keys.
    EXPECT_EQ(r.windows_of(plat::kBoxClass), 2);
    r.session.press(K::Enter);  // keys go to the box shown last
    ASSERT_TRUE(r.box_view());
    EXPECT_EQ(r.box_view()->window, outer->window);
    EXPECT_EQ(results, std::vector<int>{IDOK});
    // Uses the view taken before the inner box opened; the outer box has not moved since, so its
    // button is still there.
    r.session.tap(centre(outer->ok()));
    EXPECT_EQ(results, (std::vector<int>{IDOK, IDOK}));
    // The inner call has to return before the outer one can, so the captions come in reverse order
    // of opening.
    EXPECT_EQ(r.watcher.boxes_closed, (std::vector<std::u16string>{u"Two", u"One"}));
}

TEST(Box, AQuitEndsTheBoxAndTheProgram) {
    Probe r;
    r.open_box();
    r.session.with_program([] {
        PostQuitMessage(4);
        return 0;
    });
    // The box's loop meets the quit message first. It must end the box and also pass the quit on,
    // or the program's own loop would never see it and keep running.
    r.session.settle();
    EXPECT_FALSE(r.session.running());
    // The code given to PostQuitMessage survives the way through the box's loop.
    EXPECT_EQ(r.session.exit_code(), 4);
    EXPECT_EQ(results, std::vector<int>{IDOK});
}

TEST(Box, WhatItCoveredIsRepaintedWhenItCloses) {
    Probe r;
    const plat::Surface before = r.session.device().screenshot();
    r.open_box();
    // Proves that the box changed the screen; without this the comparison at the end would also
    // pass if nothing had been drawn.
    EXPECT_NE(r.session.device().screenshot().pixels(), before.pixels());
    r.session.press(K::Escape);
    EXPECT_EQ(r.session.device().screenshot().pixels(), before.pixels());
}

}  // namespace

// What a box of each type answers, by the button tapped or the key pressed;
// a key that a box of that type does not take leaves it open.
struct Answer {
    const char *name;
    UINT type;
    int tap;  // the button to tap, left to right, or -1 for `key`
    K key;
    int expected;  // 0: still open
};
void PrintTo(const Answer &c, std::ostream *os) { *os << c.name; }

class BoxAnswer : public testing::TestWithParam<Answer> {};

TEST_P(BoxAnswer, IsTheButtonPressed) {
    Probe r;
    r.open_box({u"Sure?", u"Probe", GetParam().type, false});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    // at() throws when the box has fewer buttons than the case expects, which GoogleTest reports
    // as a failure of that case.
    if (GetParam().tap >= 0) r.session.tap(centre(b->buttons.at(static_cast<size_t>(GetParam().tap))));
    else r.session.press(GetParam().key);
    // Zero can stand for still open because no button has that id; IDOK, the lowest, is 1.
    if (GetParam().expected) {
        EXPECT_EQ(results, std::vector<int>{GetParam().expected});
        EXPECT_FALSE(r.box_view());
    } else {
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(r.box_view());
    }
}

// Enter and Space press the default button, the first unless the type says otherwise. Escape
// answers IDCANCEL where there is a Cancel button and does nothing in a yes/no box. A default of
// three with two buttons falls back to the first, so Enter gives IDOK.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxAnswer,
    testing::Values(Answer{"ok_cancel_tap_cancel", MB_OKCANCEL, 1, K::None, IDCANCEL},
                    Answer{"ok_cancel_escape", MB_OKCANCEL, -1, K::Escape, IDCANCEL},
                    Answer{"ok_cancel_enter", MB_OKCANCEL, -1, K::Enter, IDOK},
                    Answer{"yes_no_tap_no", MB_YESNO, 1, K::None, IDNO},
                    Answer{"yes_no_enter", MB_YESNO, -1, K::Enter, IDYES},
                    Answer{"yes_no_second_default_enter", MB_YESNO | MB_DEFBUTTON2, -1, K::Enter, IDNO},
                    Answer{"yes_no_escape_does_nothing", MB_YESNO, -1, K::Escape, 0},
                    Answer{"yes_no_cancel_tap_cancel", MB_YESNOCANCEL, 2, K::None, IDCANCEL},
                    Answer{"abort_retry_ignore_tap_retry", MB_ABORTRETRYIGNORE, 1, K::None, IDRETRY},
                    Answer{"abort_retry_ignore_space_aborts", MB_ABORTRETRYIGNORE, -1, K::Space, IDABORT},
                    Answer{"retry_cancel_enter", MB_RETRYCANCEL, -1, K::Enter, IDRETRY},
                    Answer{"default_beyond_the_buttons_is_the_first", MB_OKCANCEL | MB_DEFBUTTON3, -1, K::Enter, IDOK}),
    [](const testing::TestParamInfo<Answer> &info) { return std::string(info.param.name); });

TEST(Box, ButtonsSitInARowInsideTheBox) {
    Probe r;
    r.open_box({u"Sure?", u"Probe", MB_YESNOCANCEL, false});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->buttons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b->buttons[i].intersected(b->rect), b->buttons[i]);
    for (size_t i = 1; i < 3; ++i) {
        // Right is exclusive, so strictly greater means a gap of at least one pixel between
        // neighbours.
        EXPECT_GT(b->buttons[i].left, b->buttons[i - 1].right);
        EXPECT_EQ(b->buttons[i].top, b->buttons[0].top);
    }
}

// The probe's window, which can be activated, hands the activation to the
// box and has it back when the box closes.
TEST(Box, TakesTheActivationAndGivesItBack) {
    Probe r;
    // Drops what the window received while starting up, its first activation included, so the
    // lists below begin with the box.
    seen.clear();
    r.open_box();
    EXPECT_EQ(r.params_of(WM_ACTIVATE), std::vector<WPARAM>{WA_INACTIVE});
    r.session.press(K::Enter);
    // The whole history is compared, so a second loss or return of the activation would fail as
    // well.
    EXPECT_EQ(r.params_of(WM_ACTIVATE), (std::vector<WPARAM>{WA_INACTIVE, WA_ACTIVE}));
}

TEST(Box, GoesWithItsOwner) {
    Probe r;
    r.open_box({u"Hello", u"Probe", MB_OK, true});
    ASSERT_TRUE(r.box_view());
    // The probe ends when its window goes; the box answered 0 before that.
    r.session.with_program([] { return DestroyWindow(window); });
    // The box's window goes with its owner, but its loop has to run once more to notice this and
    // return.
    r.session.settle();
    EXPECT_EQ(r.windows_of(plat::kBoxClass), 0);
    // 0 is what MessageBox returns on failure, not the id of a button, so the program can tell
    // that nobody answered.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(r.session.running());
}
