// The gauge under a compositing manager (xcompmgr over openbox), which draws
// every window from a copy offscreen: the gauge still shows its reading, and
// comes back above another program's window shown over it, and stays there
// while that window is dragged about.

#include "desktop_fixture.h"

using namespace desktop_test;

namespace {

// Whether the compositing manager was there before the gauge, or came after
// it (as a session's programs start in any order).
enum class Started { Before, After };

class Composited : public Desktop, public testing::WithParamInterface<Started> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        start_window_manager();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() == Started::Before) start_compositor();
    }

    // Another program's popup at the top-right corner (a notification, say):
    // no window manager stands between it and the top of the stack.
    Window corner_popup() {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = 0x808080;
        const Window w =
            XCreateWindow(display_, DefaultRootWindow(display_), kWidth - 160, 0, 140, 60, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XFlush(display_);
        return w;
    }
};

TEST_P(Composited, ShowsItsReadingAndStaysAboveAWindowShownAndDraggedOverIt) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315)});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    const plat::Surface reading = gauge_showing(3987, 0, 1, 315);
    ASSERT_TRUE(shows(*w, reading, "the first reading"));
    if (GetParam() == Started::After) {
        start_compositor();
        if (IsSkipped() || HasFatalFailure()) return;
    }

    // Shown over the gauge with the server held, so that the gauge cannot
    // answer before the test has seen it covered.
    const Window other = corner_popup();
    XGrabServer(display_);
    XMapRaised(display_, other);
    XSync(display_, False);
    const bool covered_at_first = !on_top(*w);
    XUngrabServer(display_);
    XFlush(display_);
    ASSERT_TRUE(covered_at_first);
    ASSERT_TRUE(wait_until([&] { return on_top(*w); }, "the gauge back above it", 3));

    std::string error;
    auto mover = Process::start({VOLTRIM_WINDOW_MOVER, display_name_, "3", std::to_string(other)}, {}, "", "", error);
    ASSERT_TRUE(mover) << error;
    int covered = 0, looks = 0;
    for (; looks < 20; ++looks) {
        pause(0.1);
        if (!on_top(*w)) ++covered;
    }
    ASSERT_EQ(mover->wait(std::chrono::seconds(30)), 0) << "the window was not dragged";
    EXPECT_EQ(covered, 0) << "of " << looks << " looks during the drag";
    EXPECT_TRUE(on_top(*w));
    EXPECT_TRUE(shows(*w, reading, "the reading after the drag"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, Composited, testing::Values(Started::Before, Started::After),
                         [](const testing::TestParamInfo<Started> &info) {
                             return std::string(info.param == Started::Before ? "ManagerFirst" : "GaugeFirst");
                         });

}  // namespace
