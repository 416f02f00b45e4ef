// What a person does at the display, played with xdotool, as the driver
// reports it.
#include "x11_fixture.h"

namespace voltrim_test {
namespace {

using plat::Key;
using plat::Point;

class InputTest : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before anything else uses the display.
        if (IsSkipped() || HasFatalFailure()) return;
        if (xdotool({"version"}) != 0) GTEST_SKIP() << "xdotool is not installed";
    }
};

TEST_F(InputTest, ShowingAWindowExposesAllOfIt) {
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {100, 80, 146, 104}, false});
    driver_->show_window(id, true);
    auto e = wait_for(Event::Kind::Expose);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->window, id);
    // The window was given as left, top, right, bottom; the area is in its own coordinates, 146 -
    // 100 = 46 wide and 104 - 80 = 24 high.
    EXPECT_EQ(e->area, (Rect{0, 0, 46, 24}));
}

struct Tap {
    const char *what;
    Point screen;
    Point window;
};
// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes, so it has to stay in the struct's namespace.
void PrintTo(const Tap &c, std::ostream *os) { *os << c.what; }

class TapOnWindow : public InputTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(TapOnWindow, GivesDownAndUpInWindowCoordinates) {
    NativeId id = shown_window({100, 80, 146, 104});
    expect_tap(GetParam().screen, id, GetParam().window);
}

// The right and bottom edges are exclusive: the last pixel of a window from 100, 80 to 146, 104 is
// 145, 103, which is 45, 23 within it. The names end up in the test names, so they must differ and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Places, TapOnWindow,
                         ::testing::Values(Tap{"top_left", {100, 80}, {0, 0}}, Tap{"inside", {110, 91}, {10, 11}},
                                           Tap{"bottom_right", {145, 103}, {45, 23}}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(InputTest, OtherButtonsAreNotTaps) {
    shown_window({100, 80, 146, 104});
    click_at(110, 90, 3);
    click_at(120, 95, 1);
    auto down = wait_for(Event::Kind::ButtonDown);
    ASSERT_TRUE(down);
    // The button 1 press at 120, 95 is 20, 15 in the window; had button 3 counted, its press would
    // have come first, with 10, 10.
    EXPECT_EQ(down->pos, (Point{20, 15})) << "the button 3 press came through";
}

TEST_F(InputTest, UnderAGrabTapsElsewhereComeRelativeToTheGrabWindow) {
    shown_window({300, 300, 346, 324});
    NativeId menu = shown_window({100, 80, 180, 160}, true);
    driver_->grab_pointer(menu);
    click_at(20, 30);
    auto down = wait_for(Event::Kind::ButtonDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->window, menu);
    EXPECT_EQ(down->pos, (Point{-80, -50}));

    driver_->release_pointer();
    click_at(20, 30);
    EXPECT_EQ(wait_for(Event::Kind::ButtonDown, 300), std::nullopt) << "no tap outside without the grab";
}

TEST_F(InputTest, UnderAGrabATapOnAnotherOfOurWindowsIsThatWindows) {
    NativeId gauge = shown_window({300, 300, 346, 324});
    NativeId menu = shown_window({100, 80, 180, 160}, true);
    driver_->grab_pointer(menu);
    click_at(305, 310);
    auto down = wait_for(Event::Kind::ButtonDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->window, gauge);
    // Measured from the gauge, 305 - 300 and 310 - 300; from the menu, which holds the grab, the
    // same click would be 205, 230.
    EXPECT_EQ(down->pos, (Point{5, 10}));
}

TEST_F(InputTest, MotionComesOnlyWhileTheButtonIsHeld) {
    NativeId id = shown_window({100, 80, 180, 160});
    ASSERT_EQ(xdotool({"mousemove", "110", "90", "mousemove", "120", "100"}), 0);
    EXPECT_EQ(wait_for(Event::Kind::Motion, 300), std::nullopt);
    // The move to 110, 90 comes before the press and must stay silent; only the one to 130, 105 is
    // made with the button down, and gives 130 - 100 = 30 and 105 - 80 = 25.
    ASSERT_EQ(xdotool({"mousemove", "110", "90", "mousedown", "1", "mousemove", "130", "105", "mouseup", "1"}), 0);
    auto motion = wait_for(Event::Kind::Motion);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->window, id);
    EXPECT_EQ(motion->pos, (Point{30, 25}));
}

TEST_F(InputTest, UnderAGrabMotionComesWithoutAButton) {
    NativeId menu = shown_window({100, 80, 180, 160}, true);
    driver_->grab_pointer(menu);
    // This point lies outside the menu and no button is down, so only the grab can bring the
    // motion. Its place goes negative rather than being clamped: 50 - 100 = -50 and 60 - 80 = -20.
    ASSERT_EQ(xdotool({"mousemove", "50", "60"}), 0);
    auto motion = wait_for(Event::Kind::Motion);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->window, menu);
    EXPECT_EQ(motion->pos, (Point{-50, -20}));
}

struct KeyCase {
    const char *keysym;
    Key key;
};
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.keysym; }

class KeyOnWindow : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnWindow, GivesKeyDownThenKeyUpForTheWindowUnderThePointer) {
    NativeId id = shown_window({100, 80, 180, 160});
    // No focus is set here: having the pointer over the window is what should direct the key to
    // it, and both go in one command so that the move comes first.
    ASSERT_EQ(xdotool({"mousemove", "120", "100", "key", GetParam().keysym}), 0);
    for (Event::Kind kind : {Event::Kind::KeyDown, Event::Kind::KeyUp}) {
        auto e = wait_for(kind);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->window, id);
        EXPECT_EQ(e->key, GetParam().key);
    }
}

// A box: while it is shown no other program gets a key, wherever the focus
// is, and the focus itself stays where a window manager put it; then the
// program that had the focus has it again, also when it was moved meanwhile.
struct FocusCase {
    const char *what;
    bool moved_meanwhile;
};
void PrintTo(const FocusCase &c, std::ostream *os) { *os << c.what; }

// Another program's window has the focus; another beside it.
class FocusTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        typing_ = peer_window({300, 300, 400, 400}, "Terminal", "terminal");
        other_ = peer_window({420, 300, 500, 400}, "Other", "other");
        XSetInputFocus(peer_, typing_, RevertToParent, CurrentTime);
        // The driver talks to the server on a connection of its own, and nothing orders the
        // requests of two connections; the sync makes sure the focus is set before the driver can
        // look for it.
        XSync(peer_, False);
    }
    Window focus() const {
        Window w = 0;
        int revert = 0;
        XGetInputFocus(peer_, &w, &revert);
        return w;
    }
    // As the window manager, or the user, would.
    void focus_other() {
        XSetInputFocus(peer_, other_, RevertToParent, CurrentTime);
        XSync(peer_, False);
    }
    // A window of ours that takes the keyboard (a menu, a box), shown.
    NativeId shown_popup(const std::u16string &title) {
        NativeId id = driver_->create_window({u"VoltrimTest", title, {100, 80, 180, 160}, true, true});
        driver_->show_window(id, true);
        sync_driver();
        return id;
    }
    Window typing_ = 0, other_ = 0;
};

class BoxFocus : public FocusTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(BoxFocus, TheKeyboardIsTheBoxsUntilItGoesAndTheFocusNever) {
    NativeId box = shown_popup(u"box");
    EXPECT_EQ(focus(), typing_) << "the box took the focus";
    // The peer's own grab serves as the probe: the server refuses it with AlreadyGrabbed while
    // another client holds the keyboard.
    EXPECT_EQ(XGrabKeyboard(peer_, typing_, False, GrabModeAsync, GrabModeAsync, CurrentTime), AlreadyGrabbed);
    if (GetParam().moved_meanwhile) focus_other();

    driver_->destroy_window(box);
    sync_driver();
    // Expected in both cases: when the focus was moved to other_, closing the box brings it back
    // to typing_.
    EXPECT_EQ(focus(), typing_);
    EXPECT_EQ(XGrabKeyboard(peer_, typing_, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XUngrabKeyboard(peer_, CurrentTime);
}

INSTANTIATE_TEST_SUITE_P(Focus, BoxFocus,
                         ::testing::Values(FocusCase{"left_alone", false}, FocusCase{"moved_meanwhile", true}),
                         [](const auto &info) { return std::string(info.param.what); });

// A box that a menu's item opens gives back the focus the menu found, even
// when the window manager gave it to another window as the menu went (the
// one under the pointer); once the program has waited for the user, a box
// finds the focus anew.
struct FollowOnCase {
    const char *what;
    bool waited;  // between the menu going and the box coming
    bool back_on_typing;
};
void PrintTo(const FollowOnCase &c, std::ostream *os) { *os << c.what; }

class BoxAfterMenu : public FocusTest, public ::testing::WithParamInterface<FollowOnCase> {};

TEST_P(BoxAfterMenu, GivesBackTheFocusTheMenuFoundUntilTheProgramWaits) {
    driver_->destroy_window(shown_popup(u"menu"));
    if (GetParam().waited) settle();
    // Plays the window manager choosing another window once the menu is gone. Without the wait the
    // box still gives back typing_, which the menu found; after the wait it finds other_ itself
    // and leaves the focus there.
    focus_other();

    driver_->destroy_window(shown_popup(u"box"));
    sync_driver();
    EXPECT_EQ(focus(), GetParam().back_on_typing ? typing_ : other_)
        << "typing is 0x" << std::hex << typing_ << ", the other 0x" << other_;
}

INSTANTIATE_TEST_SUITE_P(Focus, BoxAfterMenu,
                         ::testing::Values(FollowOnCase{"opened_by_its_item", false, true},
                                           FollowOnCase{"opened_after_a_wait", true, false}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(FocusTest, ABoxLeavesTheFocusAloneWhenTheWindowThatHadItIsGone) {
    NativeId box = shown_popup(u"box");
    // The window that had the focus goes while the box is up; other_ gets the focus after that,
    // and closing the box must not take it away.
    XDestroyWindow(peer_, typing_);
    focus_other();
    driver_->destroy_window(box);
    sync_driver();
    EXPECT_EQ(focus(), other_);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnWindow,
                         ::testing::Values(KeyCase{"Return", Key::Enter}, KeyCase{"KP_Enter", Key::Enter},
                                           KeyCase{"Escape", Key::Escape}, KeyCase{"Up", Key::Up},
                                           KeyCase{"Down", Key::Down}, KeyCase{"space", Key::Space}),
                         [](const auto &info) { return std::string(info.param.keysym); });

TEST_F(InputTest, OtherKeysAreIgnored) {
    shown_window({100, 80, 180, 160});
    // The 'a' is typed first, so if it were reported it would be the first KeyDown found below, in
    // place of Escape.
    ASSERT_EQ(xdotool({"mousemove", "120", "100", "key", "a", "key", "Escape"}), 0);
    auto e = wait_for(Event::Kind::KeyDown);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, Key::Escape) << "the 'a' came through";
}

TEST_F(InputTest, UnderAGrabKeysGoToTheGrabWindow) {
    NativeId menu = shown_window({100, 80, 180, 160}, true);
    // The pointer is kept off the menu, which ends at 180, 160, so the key cannot reach it by way
    // of the window under the pointer.
    ASSERT_EQ(xdotool({"mousemove", "400", "400"}), 0);
    driver_->grab_pointer(menu);
    ASSERT_EQ(xdotool({"key", "Down"}), 0);
    auto e = wait_for(Event::Kind::KeyDown);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->window, menu);
    EXPECT_EQ(e->key, Key::Down);
}

TEST_F(InputTest, AGrabThatAnotherClientHoldsIsReported) {
    NativeId menu = shown_window({100, 80, 180, 160}, true);
    // Only one client at a time can hold the pointer; the peer takes it on the root first, so the
    // driver's request is refused.
    ASSERT_EQ(XGrabPointer(peer_, DefaultRootWindow(peer_), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XSync(peer_, False);
    ::testing::internal::CaptureStderr();
    // Nothing else runs under the capture, so the text checked below is what this refused grab
    // wrote to stderr.
    driver_->grab_pointer(menu);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("display '" + display_name() + "'"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot grab the pointer"), std::string::npos) << said;
    EXPECT_NE(said.find("another client holds it"), std::string::npos) << said;
}

}  // namespace
}  // namespace voltrim_test
