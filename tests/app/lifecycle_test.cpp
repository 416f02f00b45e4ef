// The gauge's life: ticks while it runs, and every way it ends.

#include <gtest/gtest.h>

#include "gauge_fixture.h"
#include "gdi/objects.h"

using gauge_test::Gauge;

TEST(Lifecycle, TicksOncePerSecondFromOneSecondAfterStart) {
    Gauge g;
    g.start();
    // One millisecond short of the 1000 ms period, so a tick that came at the start or too early
    // would be counted.
    g.wait(0.999);
    EXPECT_EQ(g.log.count(WM_TIMER), 0);
    g.wait(0.001);
    EXPECT_EQ(g.log.count(WM_TIMER), 1);
    g.wait(9);
    // One tick plus nine more: a timer's due time advances by whole periods, so no drift builds
    // up.
    EXPECT_EQ(g.log.count(WM_TIMER), 10);
}

TEST(Lifecycle, PostedDestroyRestoresTheIndicatorAndExitsZero) {
    Gauge g;
    g.start();
    g.wait(3);
    HWND gauge = g.session.with_program([] { return FindWindowW(u"Voltrim", u""); });
    ASSERT_NE(gauge, nullptr);
    // Posting WM_DESTROY bypasses DestroyWindow, so the procedure gets the message from the queue
    // with its window still in the table. settle() lets the program act on it.
    g.session.with_program([&] { return PostMessageW(gauge, WM_DESTROY, 0, 0); });
    g.session.settle();
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
    EXPECT_EQ(g.window(), nullptr);  // the process took its window with it
}

TEST(Lifecycle, PlatformCloseRestoresTheIndicatorAndExitsZero) {
    Gauge g;
    g.start();
    g.wait(2);
    g.session.close();
    EXPECT_TRUE(g.ended_and_gave_the_indicator_back());
}

TEST(Lifecycle, RunsAndEndsWithoutAnyIndicator) {
    // The second value leaves the indicator out, so the end is judged by the exit code alone, with
    // nothing to be given back.
    Gauge g({{240, 320}, false});
    g.start();
    ASSERT_NE(g.window(), nullptr);
    g.wait(5);
    EXPECT_EQ(g.log.count(WM_TIMER), 5);
    g.session.close();
    EXPECT_EQ(g.session.exit_code(), 0);
}

TEST(Lifecycle, OtherMessagesGetExactlyTheDefaultHandling) {
    Gauge g;
    g.start();
    HWND gauge = g.session.with_program([] { return FindWindowW(u"Voltrim", u""); });
    struct Case {
        UINT message;
        WPARAM wParam;
    };
    g.session.with_program([&] {
        HDC dc = GetDC(gauge);
        // A mix of messages with a default effect and one, WM_USER + 7, that has no system
        // meaning. The loop compares return values only, which is why the erase is checked again
        // below by its pixels.
        for (Case c : {Case{WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)}, Case{WM_USER + 7, 0}, Case{WM_MOVE, 0},
                       Case{WM_KEYDOWN, VK_RETURN}}) {
            EXPECT_EQ(SendMessageW(gauge, c.message, c.wParam, 0), DefWindowProcW(gauge, c.message, c.wParam, 0))
                << "message " << c.message;
        }
        // The erase took the class's white brush over the whole client.
        EXPECT_EQ(SendMessageW(gauge, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
        // Reads a client pixel through the same device context the erase painted into.
        EXPECT_EQ(GetPixel(dc, 20, 10), RGB(255, 255, 255));
        ReleaseDC(gauge, dc);
        return 0;
    });
    // A close request takes the default path too: the window goes, the gauge ends.
    g.session.with_program([&] { return SendMessageW(gauge, WM_CLOSE, 0, 0); });
    // The close was sent rather than posted, but the program still needs a turn to leave its loop
    // before it has an exit code.
    g.session.settle();
    EXPECT_EQ(g.session.exit_code(), 0);
    EXPECT_TRUE(g.indicator()->visible);
}
