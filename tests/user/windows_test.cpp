// Windows on the virtual device: frames, stacking, and what uncovering does.

#include <gtest/gtest.h>

#include "probe.h"

using probe::Seen;
using Seq = std::vector<Seen>;
using plat::Rect;

TEST(Windows, UncoveringAWindowMakesItRepaintWithErase) {
    probe::Run r;
    auto &device = r.session.device();
    // The cover overlaps the probe's window, which starts at (10,10), in a 20 x 20 corner.
    // Settling before it is hidden shows that being covered sends the probe nothing.
    const uint64_t cover = device.add_shell_window(u"Cover", u"", Rect{0, 0, 30, 30});
    r.session.settle();
    EXPECT_TRUE(probe::seen.empty());
    device.show_window(cover, false);
    r.session.settle();
    EXPECT_EQ(probe::seen, (Seq{{WM_PAINT, 0}, {WM_ERASEBKGND, 0}}));
}

TEST(Windows, RaisedEdgeLeavesTheClientTwoPixelsIn) {
    probe::Run r;
    r.program([] {
        HWND w = CreateWindowExW(WS_EX_WINDOWEDGE, u"Probe", u"", WS_POPUP, 100, 50, 46, 24, nullptr, nullptr, nullptr,
                                 nullptr);
        RECT client;
        EXPECT_TRUE(GetClientRect(w, &client));
        EXPECT_EQ(client.right - client.left, 42);
        EXPECT_EQ(client.bottom - client.top, 20);
        POINT p{0, 0};
        ClientToScreen(w, &p);
        EXPECT_EQ(p.x, 102);
        EXPECT_EQ(p.y, 52);
        return 0;
    });
}

// A tap on the edge belongs to the frame, not to the client: the window
// hears WM_NCLBUTTONDOWN and WM_NCLBUTTONUP, and no client coordinates
// outside its client area.
TEST(Windows, ATapOnTheRaisedEdgeIsNotTheClients) {
    struct Tap {
        plat::Point at;  // in the window, from its outer top left
        Seq heard;
    };
    // Both sides of the border are tried. In a 46 x 24 window the client spans columns 2 to 43 and
    // rows 2 to 21, so (2,2) and (43,21) are its first and last pixels, while (1,12) is the
    // frame's inner left column and (45,23) its outermost corner.
    const Tap taps[] = {
        {{0, 0}, {{WM_NCLBUTTONDOWN, 0}, {WM_NCLBUTTONUP, 0}}},
        {{1, 12}, {{WM_NCLBUTTONDOWN, 0}, {WM_NCLBUTTONUP, 0}}},
        {{45, 23}, {{WM_NCLBUTTONDOWN, 0}, {WM_NCLBUTTONUP, 0}}},
        {{2, 2}, {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}},
        {{43, 21}, {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}},
    };
    for (const Tap &t : taps) {
        // A fresh probe for each tap, so windows and messages from the previous case cannot mix
        // into this one.
        probe::Run r;
        r.program([] {
            HWND w = CreateWindowExW(WS_EX_WINDOWEDGE | WS_EX_TOPMOST, u"Probe", u"", WS_POPUP, 100, 50, 46, 24,
                                     nullptr, nullptr, nullptr, nullptr);
            return ShowWindow(w, SW_SHOW);
        });
        r.session.settle();
        // The new window shares Proc, and so the one list, with the probe's main window. Messages
        // from showing it are dropped here, leaving what the tap causes.
        probe::seen.clear();
        r.session.tap({100 + t.at.x, 50 + t.at.y});
        EXPECT_EQ(probe::seen, t.heard) << t.at.x << "," << t.at.y;
    }
}

TEST(Windows, TopMostBandStaysAboveLaterWindows) {
    probe::Run r;
    auto &device = r.session.device();
    // Both windows have the same rectangle and the topmost one is created first, so plain creation
    // order would put "low" above it.
    HWND high = r.program([] {
        HWND w = CreateWindowExW(WS_EX_TOPMOST, u"Probe", u"high", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                 nullptr, nullptr, nullptr);
        CreateWindowExW(0, u"Probe", u"low", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
        return w;
    });
    const std::u16string high_title = u"high", low_title = u"low";
    const auto *hi = device.find(u"Probe", &high_title);
    const auto *lo = device.find(u"Probe", &low_title);
    ASSERT_TRUE(hi && lo);
    EXPECT_TRUE(device.is_above(hi->id, lo->id));
    // Leaving the topmost band does not by itself put a window under the others, so this step
    // checks the flag alone. HWND_BOTTOM then does the lowering. The zeros for position and size
    // are ignored because of SWP_NOMOVE and SWP_NOSIZE.
    r.program([&] { return SetWindowPos(high, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
    // The pointer from find is read again after the change, so it has to show the device's current
    // state and not a copy taken earlier.
    EXPECT_FALSE(hi->topmost);
    r.program([&] { return SetWindowPos(high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); });
    EXPECT_TRUE(device.is_above(lo->id, hi->id));
}

TEST(Windows, FindsOtherProgramsWindowsByClassAndTitle) {
    probe::Run r;
    auto &device = r.session.device();
    const uint64_t id = device.add_shell_window(u"Other", u"named", Rect{0, 0, 5, 5});
    r.program([&] {
        // A null title matches whatever the title is, unlike the empty string tried below.
        HWND any = FindWindowW(u"Other", nullptr);
        EXPECT_NE(any, nullptr);
        EXPECT_EQ(FindWindowW(u"Other", u"named"), any);  // one handle per window
        EXPECT_EQ(FindWindowW(u"Other", u""), nullptr);   // an empty title is a title
        EXPECT_EQ(FindWindowW(u"Nothing", nullptr), nullptr);
        EXPECT_NE(FindWindowW(u"Probe", u"probe"), nullptr);
        // Hiding and showing it works across programs, as the gauge does with the shell's indicator.
        SetWindowPos(any, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        // Visibility is read from the device by id, not through the handle, which proves that the
        // handle reached the shell's own window.
        EXPECT_FALSE(device.window(id)->visible);
        SetWindowPos(any, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_TRUE(device.window(id)->visible);
        EXPECT_TRUE(device.window(id)->topmost);
        // A null handle is refused with FALSE, even though the flags ask for something to be
        // shown.
        EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW));
        return 0;
    });
}

// As the desktop finds them: by title alone with a null class, and
// whatever the case of either.
TEST(Windows, FindsOtherProgramsWindowsByTitleAloneAndInAnyCase) {
    probe::Run r;
    r.session.device().add_shell_window(u"Other", u"Some Title", Rect{0, 0, 5, 5});
    r.program([&] {
        HWND w = FindWindowW(u"Other", nullptr);
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(FindWindowW(nullptr, u"some title"), w);
        EXPECT_EQ(FindWindowW(u"OTHER", u"SOME TITLE"), w);
        // The whole title has to match: "Some" is just the start of "Some Title", so it finds
        // nothing.
        EXPECT_EQ(FindWindowW(nullptr, u"Some"), nullptr);
        EXPECT_EQ(FindWindowW(nullptr, u"PROBE"), FindWindowW(u"Probe", nullptr));  // ours first
        return 0;
    });
}

TEST(Windows, CreationNeedsARegisteredClass) {
    probe::Run r;
    r.program([] {
        EXPECT_EQ(CreateWindowExW(0, u"Unknown", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        // A null class description is reported as a failure by the atom 0.
        EXPECT_EQ(RegisterClassW(nullptr), 0);
        return 0;
    });
}

// Minimized, a window lies at the desktop's parking place and keeps its
// size; maximized, it covers the screen; restored, it is back where it was.
TEST(Windows, ShowCommandsMinimizeMaximizeAndRestore) {
    struct Step {
        int command;
        Rect expected;
    };
    const Step steps[] = {
        {SW_MINIMIZE, {-32000, -32000, -32000 + 50, -32000 + 40}},
        {SW_RESTORE, {10, 10, 60, 50}},
        {SW_SHOWMAXIMIZED, {0, 0, 240, 320}},
        {SW_SHOWNORMAL, {10, 10, 60, 50}},
        {SW_SHOWMINIMIZED, {-32000, -32000, -32000 + 50, -32000 + 40}},
        {SW_MAXIMIZE, {0, 0, 240, 320}},
        {SW_RESTORE, {10, 10, 60, 50}},
    };
    probe::Run r;
    for (const Step &s : steps) {
        const Rect got = r.program([&] {
            ShowWindow(probe::window, s.command);
            RECT rc{};
            GetWindowRect(probe::window, &rc);
            return Rect{rc.left, rc.top, rc.right, rc.bottom};
        });
        EXPECT_EQ(got, s.expected) << "after ShowWindow " << s.command;
        EXPECT_TRUE(r.program([] { return IsWindowVisible(probe::window); }));
    }
}
