// Our own windows as another client sees them: attributes, names, pixels.
#include <algorithm>

#include "x11_fixture.h"

namespace voltrim_test {
namespace {

using plat::Surface;

// Windows are inspected through peer_, a second connection, and the server promises no order
// between two connections. A test therefore calls sync_driver() after the driver's requests and
// before it looks.
class WindowTest : public X11Test {
protected:
    XWindowAttributes attributes(NativeId id) const {
        XWindowAttributes a{};
        EXPECT_TRUE(XGetWindowAttributes(peer_, static_cast<Window>(id), &a));
        return a;
    }

    // Reads at most 1024 four-byte units, 4096 bytes, whatever the property's type. The count is
    // in items, which equal bytes only at format 8, so this suits text. A property that isn't set
    // gives an empty string and type None.
    std::string property(NativeId id, const char *name, Atom *type = nullptr) const {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(peer_, static_cast<Window>(id), XInternAtom(peer_, name, False), 0, 1024, False,
                           AnyPropertyType, &actual, &format, &count, &after, &data);
        std::string out = data ? std::string(reinterpret_cast<char *>(data), count) : std::string();
        if (data) XFree(data);
        if (type) *type = actual;
        return out;
    }
};

TEST_F(WindowTest, StartsUnmappedOverrideRedirectAndMapsOnlyWhenShown) {
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {30, 40, 76, 64}, false});
    sync_driver();
    XWindowAttributes a = attributes(id);
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsUnmapped);
    // Right and bottom edges are exclusive: the window is 76 - 30 = 46 wide and 64 - 40 = 24 high.
    // Override-redirect keeps a window manager from placing it elsewhere.
    EXPECT_EQ((Rect{a.x, a.y, a.x + a.width, a.y + a.height}), (Rect{30, 40, 76, 64}));

    driver_->show_window(id, true);
    sync_driver();
    EXPECT_EQ(map_state(static_cast<Window>(id)), IsViewable);
    driver_->show_window(id, false);
    sync_driver();
    EXPECT_EQ(map_state(static_cast<Window>(id)), IsUnmapped);
}

TEST_F(WindowTest, MovesAndResizesAndNeverGoesBelowOnePixel) {
    // A width of 0 and a height of -5 must both come out as 1, since X refuses a window with a
    // zero side.
    NativeId id = driver_->create_window({u"VoltrimTest", u"t", {0, 0, 0, -5}, false});
    sync_driver();
    XWindowAttributes a = attributes(id);
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(a.height, 1);
    driver_->move_window(id, {-10, 200, 90, 230});
    sync_driver();
    a = attributes(id);
    EXPECT_EQ((Rect{a.x, a.y, a.x + a.width, a.y + a.height}), (Rect{-10, 200, 90, 230}));
}

TEST_F(WindowTest, SetsClassOnBothFields) {
    NativeId id = driver_->create_window({u"EdStatusPower", u"", {0, 0, 10, 10}, false});
    sync_driver();
    XClassHint hint{};
    // ASSERT, because after a failure the two names would be null pointers. On success Xlib has
    // allocated them and the caller frees each.
    ASSERT_TRUE(XGetClassHint(peer_, static_cast<Window>(id), &hint));
    EXPECT_STREQ(hint.res_name, "EdStatusPower");
    EXPECT_STREQ(hint.res_class, "EdStatusPower");
    XFree(hint.res_name);
    XFree(hint.res_class);
}

struct TitleCase {
    const char *what;
    std::u16string title;
    std::string utf8;
    const char *wm_name_type;
    std::string wm_name;
};
void PrintTo(const TitleCase &c, std::ostream *os) { *os << c.what; }

class WindowTitle : public WindowTest, public ::testing::WithParamInterface<TitleCase> {};

// _NET_WM_NAME is UTF8_STRING in each case, whereas the type of WM_NAME depends on the title:
// STRING, one byte a character, while Latin-1 can hold it, else UTF8_STRING with the same bytes as
// _NET_WM_NAME.
TEST_P(WindowTitle, GoesToWmNameAndNetWmName) {
    const TitleCase &c = GetParam();
    NativeId id = driver_->create_window({u"VoltrimTest", c.title, {0, 0, 10, 10}, false});
    sync_driver();
    Atom net_type = 0, wm_type = 0;
    EXPECT_EQ(property(id, "_NET_WM_NAME", &net_type), c.utf8);
    EXPECT_EQ(net_type, XInternAtom(peer_, "UTF8_STRING", False));
    EXPECT_EQ(property(id, "WM_NAME", &wm_type), c.wm_name);
    EXPECT_EQ(wm_type, XInternAtom(peer_, c.wm_name_type, False));
}

INSTANTIATE_TEST_SUITE_P(Titles, WindowTitle,
                         ::testing::Values(TitleCase{"ascii", u"Voltrim", "Voltrim", "STRING", "Voltrim"},
                                           TitleCase{"latin1", u"Akku gr\u00fcn", "Akku gr\xc3\xbcn", "STRING",
                                                     "Akku gr\xfcn"},
                                           TitleCase{"beyond_latin1", u"\u7535\u6c60", "\xe7\x94\xb5\xe6\xb1\xa0",
                                                     "UTF8_STRING", "\xe7\x94\xb5\xe6\xb1\xa0"}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(WindowTest, PresentedPixelsAreWhatTheScreenShows) {
    NativeId id = shown_window({100, 50, 140, 80});
    Surface s = pattern(40, 30, 0);
    driver_->present(id, s, s.bounds());
    sync_driver();
    expect_equal(read_back(id, 40, 30), s, s.bounds());
}

TEST_F(WindowTest, PresentSendsOnlyTheDirtyPart) {
    NativeId id = shown_window({100, 50, 140, 80});
    Surface before = pattern(40, 30, 0);
    driver_->present(id, before, before.bounds());
    // The new salt changes the pixels outside the dirty rect too, so sending too much would show
    // up.
    Surface after = pattern(40, 30, 0xA5A5A5);
    // 16 by 14 pixels that touch no edge of the window, which leaves a strip to check on each
    // side; the strips and the rect together cover all 40 by 30 pixels.
    const Rect dirty{7, 5, 23, 19};
    driver_->present(id, after, dirty);
    sync_driver();
    Surface shown = read_back(id, 40, 30);
    expect_equal(shown, after, dirty);
    // Outside the dirty rect the screen keeps the earlier pixels.
    for (const Rect &outside : {Rect{0, 0, 40, 5}, Rect{0, 19, 40, 30}, Rect{0, 5, 7, 19}, Rect{23, 5, 40, 19}})
        expect_equal(shown, before, outside);
}

TEST_F(WindowTest, PresentFollowsANewWindowSize) {
    NativeId id = shown_window({100, 50, 140, 80});
    Surface small = pattern(40, 30, 0);
    driver_->present(id, small, small.bounds());
    // No sync between the move and the next present: the driver must already use 60 by 40 for its
    // second picture, not the 40 by 30 it started with.
    driver_->move_window(id, {100, 50, 160, 90});
    Surface big = pattern(60, 40, 0x5A5A5A);
    driver_->present(id, big, big.bounds());
    sync_driver();
    expect_equal(read_back(id, 60, 40), big, big.bounds());
}

TEST_F(WindowTest, BadIdsAndOddSurfacesAreIgnored) {
    // An id that belongs to none of the test's windows. X can report an error later than the
    // request that caused it, so real drawing follows the bad calls, and its read-back shows that
    // the driver still works.
    const NativeId nobody = 0x7777777;
    Surface s = pattern(20, 20, 0);
    driver_->destroy_window(nobody);
    driver_->show_window(nobody, true);
    driver_->move_window(nobody, {0, 0, 5, 5});
    driver_->restack_window(nobody, plat::ZPlace::TopMost);
    driver_->present(nobody, s, s.bounds());
    driver_->grab_pointer(nobody);
    NativeId id = shown_window({10, 10, 30, 30});
    driver_->present(id, Surface(), Rect{0, 0, 10, 10});
    driver_->present(id, s, Rect{-50, -50, 500, 500});  // clipped to the surface
    sync_driver();
    expect_equal(read_back(id, 20, 20), s, s.bounds());
}

}  // namespace
}  // namespace voltrim_test
