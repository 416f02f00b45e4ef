// What the message loop hands out, in which order, and how often.

#include <gtest/gtest.h>

#include "probe.h"

using probe::Seen;
using Seq = std::vector<Seen>;

// The window is invalidated first of all, yet its paint must come fourth, so the order is by kind
// and not by arrival. WM_ERASEBKGND follows WM_PAINT because BeginPaint sends it while the probe
// is already handling the paint.
TEST(Queue, PostedBeforeInputBeforePaintBeforeTimer) {
    probe::Run r;
    r.program([] {
        InvalidateRect(probe::window, nullptr, TRUE);
        return PostMessageW(probe::window, WM_USER, 0, 0);
    });
    r.session.device().tap({20, 20});
    r.session.device().set_now(1000);  // the timer falls due as well
    r.session.settle();
    EXPECT_EQ(
        probe::seen,
        (Seq{{WM_USER, 0}, {WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_PAINT, 0}, {WM_ERASEBKGND, 0}, {WM_TIMER, 0}}));
}

TEST(Queue, OverdueTimerFiresOnceThenKeepsItsPeriod) {
    probe::Run r;
    r.session.device().set_now(5500);  // five periods pass while nobody looks
    r.session.settle();
    EXPECT_EQ(probe::seen, (Seq{{WM_TIMER, 0}}));
    // The period keeps to multiples of 1000: after 5500 the next is due at 6000, so 5999 brings
    // nothing and one more millisecond does. Counting anew from the late delivery would give 6500.
    r.session.advance(499);
    EXPECT_EQ(probe::seen.size(), 1u);
    r.session.advance(1);
    EXPECT_EQ(probe::seen, (Seq{{WM_TIMER, 0}, {WM_TIMER, 0}}));
}

TEST(Queue, InvalidationsGatherIntoOnePaintAndEraseOnlyWhenAsked) {
    probe::Run r;
    r.program([] {
        RECT a{0, 0, 5, 5}, b{10, 10, 20, 20};
        InvalidateRect(probe::window, &a, FALSE);
        return InvalidateRect(probe::window, &b, FALSE);
    });
    r.session.settle();
    EXPECT_EQ(probe::seen, (Seq{{WM_PAINT, 0}}));

    probe::seen.clear();
    r.program([] {
        // One call that asks for erasing is enough, even when another for the same area did not.
        InvalidateRect(probe::window, nullptr, FALSE);
        return InvalidateRect(probe::window, nullptr, TRUE);
    });
    r.session.settle();
    EXPECT_EQ(probe::seen, (Seq{{WM_PAINT, 0}, {WM_ERASEBKGND, 0}}));

    probe::seen.clear();
    r.session.settle();
    EXPECT_TRUE(probe::seen.empty());  // painted means valid again
}

TEST(Queue, QuitComesAfterWhatWasPostedBeforeIt) {
    probe::Run r;
    r.program([] {
        PostMessageW(probe::window, WM_USER, 0, 0);
        PostQuitMessage(3);
        return 0;
    });
    r.session.settle();
    EXPECT_EQ(probe::seen, (Seq{{WM_USER, 0}}));
    EXPECT_FALSE(r.session.running());
    // Main returns the wParam of the quit.
    EXPECT_EQ(r.session.exit_code(), 3);
}

TEST(Queue, NestedLoopKeepsDeliveringTimersAndPaints) {
    probe::Run r;
    // Has to follow Run, whose constructor resets it.
    probe::nest_on_tap = true;
    r.session.device().tap({20, 20});
    r.session.settle();
    r.session.advance(2000);
    r.program([] { return InvalidateRect(probe::window, nullptr, FALSE); });
    r.session.settle();
    // Ends the inner loop without being dispatched or recorded, so the last timer is seen at depth
    // 0 again.
    r.program([] { return PostMessageW(probe::window, probe::kLeaveNest, 0, 0); });
    r.session.advance(1000);
    EXPECT_EQ(
        probe::seen,
        (Seq{{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_TIMER, 1}, {WM_TIMER, 1}, {WM_PAINT, 1}, {WM_TIMER, 0}}));
}

TEST(Queue, PlatformCloseGoesThroughCloseAndDestroy) {
    probe::Run r;
    // DefWindowProcW answers WM_CLOSE by destroying the window, and the probe's WM_DESTROY posts
    // the quit with 7.
    r.session.close();
    EXPECT_EQ(probe::seen, (Seq{{WM_CLOSE, 0}, {WM_DESTROY, 0}}));
    EXPECT_EQ(r.session.exit_code(), 7);
}
