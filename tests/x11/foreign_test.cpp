// Other programs' windows: found by class and name, shown, hidden, restacked,
// and never a danger when they vanish.
#include "x11_fixture.h"

namespace voltrim_test {
namespace {

using plat::ZPlace;

// Plays the other programs through peer_, a connection separate from the driver's. The helpers end
// with XSync so that the server has carried out their requests before the driver, on its own
// connection, asks about the windows.
class ForeignTest : public X11Test {
protected:
    void set_utf8_name(Window w, const std::string &name) {
        // The 8 says the property is made of bytes, so its length is the byte count of the UTF-8
        // text, without a terminator.
        XChangeProperty(peer_, w, XInternAtom(peer_, "_NET_WM_NAME", False), XInternAtom(peer_, "UTF8_STRING", False),
                        8, PropModeReplace, reinterpret_cast<const unsigned char *>(name.data()),
                        static_cast<int>(name.size()));
        XSync(peer_, False);
    }
    // A window manager's frame with the program's window inside it.
    Window framed_client(const char *class_name, const char *title, Window *frame_out = nullptr) {
        // The frame has neither class nor title, so a search can match only the client inside it.
        Window frame = peer_window({200, 200, 300, 300}, nullptr, nullptr);
        // Created unmapped and mapped only after it has its new parent, so it never appears
        // directly on the root. The offset of 20 leaves room above it, as a title bar would.
        Window client = peer_window({0, 0, 100, 100}, class_name, title, false);
        XReparentWindow(peer_, client, frame, 0, 20);
        // WM_STATE is what a window manager puts on the windows it manages: a state and an icon
        // window, here none. Xlib takes 32-bit property items as an array of long, even where long
        // has 64 bits.
        long state[2] = {NormalState, 0};
        Atom wm_state = XInternAtom(peer_, "WM_STATE", False);
        XChangeProperty(peer_, client, wm_state, wm_state, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(state), 2);
        XMapWindow(peer_, client);
        XSync(peer_, False);
        if (frame_out) *frame_out = frame;
        return client;
    }
};

struct Query {
    const char *what;
    std::u16string class_name;
    std::optional<std::u16string> title;  // nothing: any title
    int expect;                           // index into the windows made, -1: none
};
void PrintTo(const Query &c, std::ostream *os) { *os << c.what; }

class FindForeign : public ForeignTest, public ::testing::WithParamInterface<Query> {};

TEST_P(FindForeign, MatchesClassAndName) {
    const Query &q = GetParam();
    // The order matters, because the queries name their expected window by its index here: 0
    // EdStatusPower, 1 Unnamed, 2 Other, 3 Hidden. The last is left unmapped.
    std::vector<Window> made{
        peer_window({0, 0, 10, 10}, "EdStatusPower", "Power"),
        peer_window({0, 0, 10, 10}, "Unnamed", nullptr),
        peer_window({0, 0, 10, 10}, "Other", "Power"),
        peer_window({0, 0, 10, 10}, "Hidden", "h", false),
    };
    // A null title means any title, while a pointer to an empty string asks for a window without a
    // name. So an empty title finds Unnamed but not EdStatusPower, whose title is Power.
    auto found = driver_->find_foreign(q.class_name, q.title ? &*q.title : nullptr);
    // Handled apart because -1 cast to size_t would be a huge index.
    if (q.expect < 0) {
        EXPECT_EQ(found, std::nullopt);
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, made[static_cast<size_t>(q.expect)]);
    }
}

// Windows 0 and 2 share the title Power, so a result of 2 for Other shows that the class is
// compared as well. The empty class with title h gives 3, reached by title alone and although that
// window is unmapped.
INSTANTIATE_TEST_SUITE_P(Queries, FindForeign,
                         ::testing::Values(Query{"class_any_title", u"EdStatusPower", std::nullopt, 0},
                                           Query{"class_and_title", u"EdStatusPower", u"Power", 0},
                                           Query{"wrong_title", u"EdStatusPower", u"Nope", -1},
                                           Query{"named_window_not_empty_title", u"EdStatusPower", u"", -1},
                                           Query{"unnamed_window_empty_title", u"Unnamed", u"", 1},
                                           Query{"unnamed_window_any_title", u"Unnamed", std::nullopt, 1},
                                           Query{"same_title_other_class", u"Other", u"Power", 2},
                                           Query{"unmapped_window", u"Hidden", u"h", 3},
                                           Query{"no_such_class", u"Missing", std::nullopt, -1},
                                           // As the desktop finds windows: neither class nor title minds its case,
                                           // and an empty class is any class.
                                           Query{"class_in_other_case", u"edstatuspower", std::nullopt, 0},
                                           Query{"title_in_other_case", u"EdStatusPower", u"POWER", 0},
                                           Query{"any_class_by_title", u"", u"h", 3}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(ForeignTest, PrefersTheUtf8NameAndReadsLatin1) {
    // Both windows have the class Named, so only the title can decide which one is found. This one
    // carries two different names, one in each property.
    Window utf8 = peer_window({0, 0, 10, 10}, "Named", "plain");
    set_utf8_name(utf8, "\xe7\x94\xb5\xe6\xb1\xa0");
    // The byte 0xFC is u with diaeresis in Latin-1 and is not valid UTF-8 here. The escape ends at
    // the n because n is no hex digit; a letter from a to f in its place would be taken into the
    // escape.
    Window latin1 = peer_window({0, 0, 10, 10}, "Named", "gr\xfcn");
    const std::u16string wide = u"\u7535\u6c60", plain = u"plain", green = u"gr\u00fcn";
    EXPECT_EQ(driver_->find_foreign(u"Named", &wide), std::optional<plat::ForeignId>(utf8));
    EXPECT_EQ(driver_->find_foreign(u"Named", &plain), std::nullopt) << "_NET_WM_NAME overrides WM_NAME";
    EXPECT_EQ(driver_->find_foreign(u"Named", &green), std::optional<plat::ForeignId>(latin1));
}

TEST_F(ForeignTest, FindsTheProgramsWindowInsideAFrame) {
    // The client is a grandchild of the root, so a search of the root's direct children alone
    // would miss it. The id returned must be the client's and not the frame's.
    Window client = framed_client("EdStatusPower", "Power");
    EXPECT_EQ(driver_->find_foreign(u"EdStatusPower", nullptr), std::optional<plat::ForeignId>(client));
}

TEST_F(ForeignTest, OwnWindowsAreNotForeignButAnotherDriversAre) {
    NativeId mine = driver_->create_window({u"Voltrim", u"gauge", {0, 0, 10, 10}, true});
    // The second driver looks through another connection, so the window must have reached the
    // server first.
    sync_driver();
    EXPECT_EQ(driver_->find_foreign(u"Voltrim", nullptr), std::nullopt);
    std::string error;
    auto second = plat::make_x11_driver(display_name(), error);
    ASSERT_TRUE(second) << error;
    const std::u16string title = u"gauge";
    // The window was never shown, and it is still found. Its native id is the same number that
    // another driver knows as a foreign id.
    EXPECT_EQ(second->find_foreign(u"Voltrim", &title), std::optional<plat::ForeignId>(mine));
}

TEST_F(ForeignTest, HideAndShowChangeWhatIsOnScreen) {
    Window w = peer_window({0, 0, 50, 50}, "EdStatusPower", "Power");
    driver_->show_foreign(w, false);
    // Showing and hiding are requests to the server, so each is synchronised before the map state
    // is read.
    sync_driver();
    EXPECT_EQ(map_state(w), IsUnmapped);
    driver_->show_foreign(w, true);
    sync_driver();
    EXPECT_EQ(map_state(w), IsViewable);
}

TEST_F(ForeignTest, HidingAManagedWindowWithdrawsIt) {
    Atom unmap_seen = 0;
    Window client = framed_client("EdStatusPower", "Power");
    // A window manager learns of a withdrawal from a synthetic UnmapNotify
    // sent to the root.
    XSelectInput(peer_, DefaultRootWindow(peer_), SubstructureNotifyMask);
    // The event selection has to be in force before the window is hidden, or the notice would be
    // sent with nobody listening.
    XSync(peer_, False);
    driver_->show_foreign(client, false);
    sync_driver();
    EXPECT_NE(map_state(client), IsViewable);
    XEvent e;
    // Checking does not block, so the loop ends when no such event is left. send_event is set only
    // on events a client sent, which keeps an ordinary unmap reported by the server from passing
    // for the withdrawal notice.
    while (XCheckTypedEvent(peer_, UnmapNotify, &e))
        if (e.xunmap.send_event && e.xunmap.window == client) unmap_seen = 1;
    EXPECT_TRUE(unmap_seen);
}

TEST_F(ForeignTest, RestackRaisesAndLowersTheTopLevelWindow) {
    Window frame = 0;
    Window client = framed_client("EdStatusPower", "Power", &frame);
    Window cover = peer_window({150, 150, 350, 350}, "Other", "cover");
    // Establishes the starting order; without it the raise below could pass without moving
    // anything.
    ASSERT_TRUE(above(cover, frame));
    // The request names the client, but the frame has to move: only the root's direct children are
    // stacked against each other, and here that is the frame.
    driver_->restack_foreign(client, ZPlace::TopMost);
    sync_driver();
    EXPECT_TRUE(above(frame, cover));
    driver_->restack_foreign(client, ZPlace::NoTopMost);
    sync_driver();
    // Stricter than being below the cover: the frame must be the very first entry of the stack.
    EXPECT_EQ(stack().front(), frame);
}

TEST_F(ForeignTest, AVanishedWindowIsHarmless) {
    Window w = peer_window({0, 0, 50, 50}, "EdStatusPower", "Power");
    EXPECT_TRUE(driver_->foreign_exists(w));
    XDestroyWindow(peer_, w);
    // Makes sure the window is gone on the server before the driver, which knew it a moment ago,
    // uses its id again.
    XSync(peer_, False);
    ::testing::internal::CaptureStderr();
    // From here the id is stale, so requests naming it draw X errors. Each kind of call is tried,
    // since each could report the error or end the process by Xlib's default handling.
    EXPECT_FALSE(driver_->foreign_exists(w));
    driver_->show_foreign(w, false);
    driver_->show_foreign(w, true);
    driver_->restack_foreign(w, ZPlace::TopMost);
    driver_->restack_foreign(w, ZPlace::Bottom);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "expected errors are not reported";
    // Zero is X's None and never names a window.
    EXPECT_FALSE(driver_->foreign_exists(0));
    // Still connected and working.
    NativeId id = shown_window({0, 0, 10, 10});
    // Creating a window needs a working connection, so this shows that the errors above did not
    // cost the driver its display.
    EXPECT_NE(id, 0u);
}

}  // namespace
}  // namespace voltrim_test
