// A window manager's frame raised over the gauge by another program (as
// `xdotool windowraise` does): the gauge is back on top at once, not at its
// next tick, under the window managers that restack their frames so.

#include <poll.h>

#include <algorithm>

#include "desktop_fixture.h"

using namespace desktop_test;

namespace {

class FrameRaised : public Desktop, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        start_window_manager(GetParam());
    }

    // An ordinary program's window over the top-right corner, where it asks to be.
    Window corner_window() {
        const Window w =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), kWidth - 200, 0, 190, 120, 0, 0, 0x808080);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = kWidth - 200;
        hints.width = 190;
        hints.height = 120;
        XSetWMNormalHints(display_, w, &hints);
        XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }

    // The child of the root that holds `w`: the window manager's frame.
    Window frame_of(Window w) {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return w;
            if (children) XFree(children);
            if (parent == root || parent == 0) return w;
            w = parent;
        }
    }

    // The next restack on the root of one of `windows`, or 0 when none
    // comes within `limit`.
    Window next_restack(std::initializer_list<Window> windows, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == ConfigureNotify &&
                    std::find(windows.begin(), windows.end(), e.xconfigure.window) != windows.end())
                    return e.xconfigure.window;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return 0;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }
};

TEST_P(FrameRaised, CoversTheGaugeForAtMost50Milliseconds) {
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    const Window client = corner_window();
    ASSERT_TRUE(wait_until([&] { return mapped(client); }, "the window showing"));
    const Window frame = frame_of(client);
    const Geometry a = on_root(frame), b = geometry(*w);
    ASSERT_TRUE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
        << "the window manager put the window elsewhere";
    ASSERT_TRUE(wait_until([&] { return on_top(*w); }, "the gauge above the new window"));

    // Seen as the server reports the restacks, so no state is missed
    // between two looks; the median of three raises, so a tick that happens
    // to fall just after one does not pass for an answer.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    std::vector<long> covered_ms;
    for (int round = 0; round < 3; ++round) {
        XSync(display_, True);
        XRaiseWindow(display_, frame);
        XFlush(display_);
        ASSERT_EQ(next_restack({frame}, std::chrono::seconds(5)), frame) << "the window manager raised nothing";
        const auto raised = std::chrono::steady_clock::now();
        const Window next = next_restack({*w}, std::chrono::seconds(3));
        covered_ms.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - raised).count());
        ASSERT_EQ(next, *w) << "the gauge never came back on top";
        ASSERT_TRUE(wait_until([&] { return on_top(*w); }, "the gauge on top again"));
    }
    std::sort(covered_ms.begin(), covered_ms.end());
    EXPECT_LE(covered_ms[1], 50) << "covered for " << covered_ms[0] << ", " << covered_ms[1] << " and " << covered_ms[2]
                                 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Desktop, FrameRaised, testing::Values("fluxbox", "icewm", "awesome"));

}  // namespace
