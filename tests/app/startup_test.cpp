// Starting the gauge: one instance, its place on the screen, its exit codes.

#include <gtest/gtest.h>

#include "gauge_fixture.h"
#include "user/window_table.h"

using gauge_test::Gauge;
using plat::Rect;

TEST(Startup, GaugeSitsTopRightAboveEverythingAndHidesTheIndicator) {
    Gauge g;
    g.start();
    const auto *w = g.window();
    ASSERT_NE(w, nullptr);
    // The right edge is 236, 4 px short of a 240 px wide screen, and the gauge is 46 px wide and
    // 24 px high.
    EXPECT_EQ(w->rect, (Rect{190, 4, 236, 28}));
    EXPECT_TRUE(w->visible);
    EXPECT_TRUE(w->topmost);
    EXPECT_TRUE(g.on_top(w));

    ASSERT_NE(g.indicator(), nullptr);
    EXPECT_FALSE(g.indicator()->visible);
    EXPECT_FALSE(g.indicator()->topmost);
    // The session must still be in its message loop. An early exit would also fail the window
    // checks above, but this one names the cause.
    EXPECT_TRUE(g.session.running());
}

TEST(Startup, FollowsTheScreenWidth) {
    Gauge g({{480, 640}, true});
    g.start();
    ASSERT_NE(g.window(), nullptr);
    // The 4 px margin on the right is kept: 480 - 4 = 476, and 476 - 46 = 430. The height of the
    // screen plays no part in the place.
    EXPECT_EQ(g.window()->rect, (Rect{430, 4, 476, 28}));
}

TEST(Startup, ClientAreaIsInsideARaisedEdge) {
    Gauge g;
    g.start();
    const plat::Surface screen = g.device().screenshot();
    g.save("startup-screen", screen, 2);
    // Light on the outside top-left, black on the outside bottom-right.
    EXPECT_EQ(screen.at(190, 4), 0xC0C0C0u);
    EXPECT_EQ(screen.at(191, 5), 0xFFFFFFu);
    // Right and bottom are exclusive, so the outermost corner pixel is (236 - 1, 28 - 1); the grey
    // one below is the inner ring.
    EXPECT_EQ(screen.at(235, 27), 0x000000u);
    EXPECT_EQ(screen.at(234, 26), 0x808080u);
    // The client starts 2 px in: its left columns (no plug yet) are white.
    for (int y = 6; y < 26; ++y)
        for (int x = 192; x < 202; ++x) ASSERT_EQ(screen.at(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(Startup, SecondCopyEndsAtOnceAndLeavesTheFirstAlone) {
    Gauge g;
    g.start();
    // Copied by value, so the check after the second run compares with the old place and not with
    // the window's own current one.
    const Rect before = g.window()->rect;
    EXPECT_EQ(g.session.run_second_copy(), 0);
    ASSERT_NE(g.window(), nullptr);
    EXPECT_EQ(g.window()->rect, before);
    EXPECT_TRUE(g.window()->visible);
    EXPECT_FALSE(g.indicator()->visible);
    g.wait(2);
    // Two ticks in two seconds: the first copy's timer still runs, and at its old pace.
    EXPECT_EQ(g.log.count(WM_TIMER), 2);
}

TEST(Startup, AnotherGaugeWindowMeansExitZeroWithNothingCreated) {
    Gauge g;
    g.device().add_shell_window(u"Voltrim", u"", Rect{0, 0, 10, 10});
    g.start();
    EXPECT_FALSE(g.session.running());
    EXPECT_EQ(g.session.exit_code(), 0);
    // Still visible, so the check for another gauge must come before the indicator is hidden.
    EXPECT_TRUE(g.indicator()->visible);
    int gauges = 0;
    for (const auto *w : g.device().stacking()) gauges += w->class_name == u"Voltrim" ? 1 : 0;
    // The one counted is the window added above; a gauge that went on to create its own would make
    // it two.
    EXPECT_EQ(gauges, 1);
}

TEST(Startup, AWindowOfTheClassWithAnotherTitleIsNotAGauge) {
    Gauge g;
    // Same class as in the test before but another title, so a search by class alone would wrongly
    // end the program here.
    g.device().add_shell_window(u"Voltrim", u"something else", Rect{0, 0, 10, 10});
    g.start();
    EXPECT_TRUE(g.session.running());
}

TEST(Startup, ClassRegistrationFailureExitsWithOne) {
    Gauge g;
    // A class of that name already registered makes registering it fail.
    g.session.set_prepare([](plat::Context &c) {
        plat::WindowClass taken;
        taken.name = u"Voltrim";
        taken.proc = DefWindowProcW;
        c.windows().add_class(taken);
    });
    g.start();
    EXPECT_FALSE(g.session.running());
    EXPECT_EQ(g.session.exit_code(), 1);
    EXPECT_EQ(g.window(), nullptr);
}

TEST(Startup, WindowCreationFailureExitsWithOne) {
    Gauge g;
    // Refusal has to be on before start(). The result is 1, as for a failed registration, while
    // finding another gauge gives 0.
    g.device().refuse_windows(true);
    g.start();
    EXPECT_FALSE(g.session.running());
    EXPECT_EQ(g.session.exit_code(), 1);
}
