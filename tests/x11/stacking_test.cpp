// The top-most band against other programs' windows, and the places a
// window of ours can take.
#include "x11_fixture.h"

namespace voltrim_test {
namespace {

using plat::ZPlace;

class StackingTest : public X11Test {
protected:
    // The driver's NativeId is the X window's own id, so a window of ours and one of the peer's
    // can be compared in the same stack.
    Window ours(NativeId id) const { return static_cast<Window>(id); }
    void mark_above(Window w) {
        Atom above = XInternAtom(peer_, "_NET_WM_STATE_ABOVE", False);
        // Xlib takes format 32 data as longs, and an Atom is an unsigned long, so its address will
        // do; the one atom replaces any states the window had.
        XChangeProperty(peer_, w, XInternAtom(peer_, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&above), 1);
    }
};

struct Newcomer {
    const char *what;
    bool override_redirect;
    bool marked_above;
    bool band_stays_on_top;
};
void PrintTo(const Newcomer &c, std::ostream *os) { *os << c.what; }

class TopMostBand : public StackingTest, public ::testing::WithParamInterface<Newcomer> {};

TEST_P(TopMostBand, AnswersAWindowMappedOverIt) {
    const Newcomer &c = GetParam();
    NativeId gauge = shown_window({590, 4, 636, 28}, true);
    Window other = peer_window({500, 0, 640, 100}, "Other", "other", false, c.override_redirect);
    // The window was made unmapped, so the mark is already on it when the map request goes out and
    // is there to be read when the driver learns of the map.
    if (c.marked_above) mark_above(other);
    XMapWindow(peer_, other);
    settle();
    EXPECT_EQ(above(ours(gauge), other), c.band_stays_on_top);
}

INSTANTIATE_TEST_SUITE_P(Newcomers, TopMostBand,
                         ::testing::Values(Newcomer{"ordinary_window", false, false, true},
                                           // Popups and others' top-most windows share the band.
                                           Newcomer{"override_redirect_popup", true, false, false},
                                           Newcomer{"marked_above", false, true, false}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(StackingTest, TopMostBandAnswersAForeignRaise) {
    NativeId gauge = shown_window({590, 4, 636, 28}, true);
    Window other = peer_window({500, 0, 640, 100}, "Other", "other");
    settle();
    ASSERT_TRUE(above(ours(gauge), other));
    XRaiseWindow(peer_, other);
    settle();
    EXPECT_TRUE(above(ours(gauge), other));
}

TEST_F(StackingTest, ShowingATopMostWindowPutsItAboveWhatCameWhileHidden) {
    NativeId gauge = driver_->create_window({u"VoltrimTest", u"t", {590, 4, 636, 28}, true});
    // The server puts a new window on top of its siblings, so the gauge must exist there before
    // the peer makes its window; otherwise the order asserted below could be reversed.
    sync_driver();
    Window other = peer_window({500, 0, 640, 100}, "Other", "other");
    ASSERT_TRUE(above(other, ours(gauge)));
    driver_->show_window(gauge, true);
    sync_driver();
    EXPECT_TRUE(above(ours(gauge), other));
}

TEST_F(StackingTest, OrdinaryWindowsStayUnderTheBand) {
    NativeId band = shown_window({10, 10, 60, 40}, true);
    // A window just made starts at the top of the server's stack, so the driver itself has to put
    // this one below the band.
    NativeId plain = shown_window({20, 20, 70, 50}, false);
    EXPECT_TRUE(above(ours(band), ours(plain))) << "created later, still under the band";
    driver_->restack_window(plain, ZPlace::Top);
    sync_driver();
    EXPECT_TRUE(above(ours(band), ours(plain))) << "Top raises only within the ordinary windows";
    driver_->restack_window(plain, ZPlace::TopMost);
    sync_driver();
    EXPECT_TRUE(above(ours(plain), ours(band))) << "joining the band puts it on top";
}

TEST_F(StackingTest, LeavingTheBandLetsOthersCover) {
    NativeId gauge = shown_window({590, 4, 636, 28}, true);
    NativeId lower = shown_window({10, 10, 60, 40}, false);
    driver_->restack_window(gauge, ZPlace::NoTopMost);
    sync_driver();
    EXPECT_TRUE(above(ours(gauge), ours(lower))) << "it goes to the top of the ordinary windows";
    Window other = peer_window({500, 0, 640, 100}, "Other", "other");
    settle();
    // The newcomer covers the gauge as in the tests above, but the gauge is out of the band now,
    // so the driver lets it stay on top.
    EXPECT_TRUE(above(other, ours(gauge)));
}

TEST_F(StackingTest, BottomGoesUnderEverything) {
    Window other = peer_window({0, 0, 100, 100}, "Other", "other");
    NativeId gauge = shown_window({10, 10, 56, 34}, true);
    ASSERT_TRUE(above(ours(gauge), other));
    driver_->restack_window(gauge, ZPlace::Bottom);
    sync_driver();
    // The stack is listed from the bottom up, so its front is the lowest window.
    EXPECT_EQ(stack().front(), ours(gauge));
    // Out of the band: a raise of the other program's window is not answered.
    XRaiseWindow(peer_, other);
    settle();
    EXPECT_TRUE(above(other, ours(gauge)));
}

TEST_F(StackingTest, TwoTopMostClientsDoNotTakeTurns) {
    std::string error;
    // A second driver on the same display is a second client with a band of its own. Its gauge
    // covers all of the first one's: 580 to 640 over 590 to 636 across, and 0 to 40 over 4 to 28
    // down.
    auto second = plat::make_x11_driver(display_name(), error);
    ASSERT_TRUE(second) << error;
    NativeId first_gauge = shown_window({590, 4, 636, 28}, true);
    NativeId second_gauge = second->create_window({u"Second", u"", {580, 0, 640, 40}, true});
    second->show_window(second_gauge, true);
    // Each handles what the other did, several times over.
    plat::Event e;
    for (int round = 0; round < 3; ++round) {
        settle();
        // The deadline is taken anew after each event, so the loop ends only once a whole wait of
        // 100 brings the second driver nothing.
        while (second->wait_event(second->now() + 100, e)) {
        }
    }
    EXPECT_TRUE(above(ours(second_gauge), ours(first_gauge))) << "the later raise stands";
}

TEST_F(StackingTest, GivesUpOnAWindowThatRaisesItselfWhenCovered) {
    NativeId gauge = shown_window({590, 4, 636, 28}, true);
    Window other = peer_window({500, 0, 640, 100}, "Other", "other");
    int answered = 0;
    for (int round = 0; round < 12; ++round) {
        XRaiseWindow(peer_, other);
        settle();
        // Counts the rounds in which the gauge ended up back on top. The test does not pin the
        // round at which the driver stops answering, only that the count lies from 1 to 11 of the
        // 12.
        if (above(ours(gauge), other)) ++answered;
    }
    EXPECT_GT(answered, 0) << "the band is defended at first";
    EXPECT_LT(answered, 12) << "but not for ever against one window";
    // An explicit restack still wins.
    driver_->restack_window(gauge, ZPlace::TopMost);
    sync_driver();
    EXPECT_TRUE(above(ours(gauge), other));
}

}  // namespace
}  // namespace voltrim_test
