// The driver's translation of the seat's input into taps, fed as the
// compositor would feed it: no compositor here injects touch.
#include <gtest/gtest.h>

#include "input_translation.h"

namespace {

using plat::Event;
using plat::Point;
using plat::wayland::Fixed;
using plat::wayland::InputTranslation;

constexpr Fixed fx(double v) { return static_cast<Fixed>(v * 256); }

struct Tap {
    Event::Kind kind;
    uint64_t window;
    Point pos;
};

void expect_tap(const std::optional<Event> &e, const Tap &want) {
    // Guards the dereferences below. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, want.kind);
    EXPECT_EQ(e->window, want.window);
    EXPECT_EQ(e->pos, want.pos);
}

TEST(TouchTranslation, FirstFingerDownMotionUpIsATapWhereItLifts) {
    InputTranslation t;
    expect_tap(t.touch_down(0, 7, fx(10.5), fx(11.75)), {Event::Kind::ButtonDown, 7, {10, 11}});
    expect_tap(t.touch_motion(0, fx(12.2), fx(11.9)), {Event::Kind::Motion, 7, {12, 11}});
    // 12.9 and 11.1 still fall in pixel (12, 11), the one last reported.
    EXPECT_FALSE(t.touch_motion(0, fx(12.9), fx(11.1))) << "no move to another pixel, no motion";
    // A lift carries no position, so the event repeats the last pixel of the finger.
    expect_tap(t.touch_up(0), {Event::Kind::ButtonUp, 7, {12, 11}});
}

TEST(TouchTranslation, PositionsLeftOfTheWindowRoundDown) {
    InputTranslation t;
    // Rounding goes down, not towards zero: -0.5 gives -1 and -3.25 gives -4, where plain
    // truncation would give 0 and -3.
    expect_tap(t.touch_down(3, 2, fx(-0.5), fx(-3.25)), {Event::Kind::ButtonDown, 2, {-1, -4}});
}

TEST(TouchTranslation, ASecondFingerIsNoTap) {
    InputTranslation t;
    ASSERT_TRUE(t.touch_down(1, 7, fx(5), fx(5)));
    EXPECT_FALSE(t.touch_down(2, 7, fx(20), fx(20)));
    EXPECT_FALSE(t.touch_motion(2, fx(21), fx(21)));
    EXPECT_FALSE(t.touch_up(2));
    expect_tap(t.touch_up(1), {Event::Kind::ButtonUp, 7, {5, 5}});
    // Once the first finger has lifted, the id ignored before can start a tap of its own.
    expect_tap(t.touch_down(2, 7, fx(30), fx(31)), {Event::Kind::ButtonDown, 7, {30, 31}});
}

TEST(TouchTranslation, ACancelledTouchEndsWithoutALift) {
    InputTranslation t;
    ASSERT_TRUE(t.touch_down(0, 7, fx(5), fx(5)));
    t.touch_cancel();
    EXPECT_FALSE(t.touch_motion(0, fx(8), fx(8)));
    EXPECT_FALSE(t.touch_up(0)) << "a gesture the compositor took is no tap";
    // The cancel also frees the translation for a new touch, even under the same id.
    expect_tap(t.touch_down(0, 7, fx(9), fx(9)), {Event::Kind::ButtonDown, 7, {9, 9}});
}

TEST(TouchTranslation, ATouchOnNoWindowOfOursIsNothing) {
    InputTranslation t;
    // Window 0 stands for no window, so neither this touch nor its lift gives an event.
    EXPECT_FALSE(t.touch_down(0, 0, fx(5), fx(5)));
    EXPECT_FALSE(t.touch_up(0));
}

TEST(TouchTranslation, AWindowThatGoesHearsNoMore) {
    InputTranslation t;
    ASSERT_TRUE(t.touch_down(0, 7, fx(5), fx(5)));
    // The finger is still down here; its later lift must not name a window that is gone.
    t.forget(7);
    EXPECT_FALSE(t.touch_up(0));
}

TEST(PointerTranslation, LeftButtonTapsWhereThePointerIs) {
    InputTranslation t;
    EXPECT_FALSE(t.pointer_button(0x110, true)) << "the pointer is on no window of ours";
    t.pointer_enter(4, fx(3.5), fx(4.5));
    expect_tap(t.pointer_motion(fx(6.1), fx(7.9)), {Event::Kind::Motion, 4, {6, 7}});
    EXPECT_FALSE(t.pointer_button(0x111, true)) << "the right button is no tap";
    // Buttons come without coordinates: the press takes pixel (6, 7) from the motion before it,
    // not (3, 4) from the enter.
    expect_tap(t.pointer_button(0x110, true), {Event::Kind::ButtonDown, 4, {6, 7}});
    EXPECT_FALSE(t.touch_down(0, 4, fx(1), fx(1))) << "a finger while the button is held";
    // The refused finger has not disturbed the held button, whose release still reports window 4
    // at the same pixel.
    expect_tap(t.pointer_button(0x110, false), {Event::Kind::ButtonUp, 4, {6, 7}});
    t.pointer_leave();
    EXPECT_FALSE(t.pointer_motion(fx(1), fx(1)));
}

}  // namespace
