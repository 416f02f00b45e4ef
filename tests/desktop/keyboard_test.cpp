// Keys while the tap menu or a box is open, under each window manager and on
// a bare server: they reach the box, never the program the user was typing
// in, and the focus goes back to that program once the box is closed.

#include "desktop_fixture.h"
#include "key_recorder.h"

using namespace desktop_test;

namespace {

// One run of the test. The item is matched against the menu's own text and the caption against the
// window title, and the two can differ: "Status..." opens "Bttery Status".
struct KeyCase {
    const char *window_manager;  // nullptr: none
    const char16_t *item;
    const char *caption;
    const char *closing_key;
};

// Names the case in a failure, as in "no window manager, About, Return". The null pointer is
// replaced because streaming a null C string is undefined.
std::ostream &operator<<(std::ostream &out, const KeyCase &c) {
    return out << (c.window_manager ? c.window_manager : "no window manager") << ", " << c.caption << ", "
               << c.closing_key;
}

class Keyboard : public Desktop, public testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        // A skip or a fatal failure only returns from the function it happens in, so it is looked
        // for after each step that may raise one.
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam().window_manager) start_window_manager(GetParam().window_manager);
        if (IsSkipped() || HasFatalFailure()) return;
        gauge_ = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315)});
        auto w = find("Voltrim");
        ASSERT_TRUE(w);
        ASSERT_TRUE(shows(*w, gauge_showing(3987, 0, 1, 315), "the first reading"));
        recorder_ = std::make_unique<KeyRecorder>(display_name_);
        ASSERT_TRUE(recorder_->window());
        // XSetInputFocus on a window that is not yet viewable is a BadMatch error, and a window
        // manager may map the window later than asked.
        ASSERT_TRUE(eventually([&] { return mapped(recorder_->window()); }));
        recorder_->focus();
        ASSERT_TRUE(eventually([&] { return focus() == recorder_->window(); }));
    }

    // One xdotool call sends all the names in order.
    void keys(const std::vector<std::string> &names) {
        std::vector<std::string> argv{"xdotool", "key"};
        argv.insert(argv.end(), names.begin(), names.end());
        ASSERT_EQ(voltrim_test::run_on_display(display_name_, argv), 0);
    }

    std::unique_ptr<Process> gauge_;
    std::unique_ptr<KeyRecorder> recorder_;
    // x 620, y 16: inside the gauge, which spans 590 to 635 across and 4 to 27 down.
    const plat::Point tap_{kWidth - 20, 16};
};

}  // namespace

TEST_P(Keyboard, GoToTheBoxAndNeverToTheFocusedProgram) {
    const KeyCase &c = GetParam();
    key("a");
    // Proves the recorder can hear, or its silence later would mean nothing. Reading also empties
    // it, so the later check starts after this key.
    ASSERT_TRUE(eventually([&] { return !recorder_->presses().empty(); })) << "the recorder hears nothing at all";

    ASSERT_TRUE(open_menu(tap_.x, tap_.y));
    // These go to the menu, which must stay open for the click below. Any that leak wait in the
    // recorder's queue until it is next read.
    keys({"h", "i"});
    std::vector<plat::MenuItemView> items = menu_items_at(tap_, kWidth, kHeight);
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.text == c.item; });
    ASSERT_NE(item, items.end());
    click(centre_of(*item).x, centre_of(*item).y);
    auto box = find_named(c.caption);
    ASSERT_TRUE(box);
    // Its keys come by a grab: a window manager's focus stays where it was.
    EXPECT_NE(focus(), *box) << "the box took the focus";

    keys({"h", "e", "l", "l", "o", "Tab", "Up", "Down"});
    EXPECT_TRUE(stays([&] { return mapped(*box); }, 1)) << "a key other than Enter, Escape or Space closed the box";
    key(c.closing_key);
    EXPECT_TRUE(eventually([&] { return !mapped(*box); })) << c.closing_key << " did not close the box";
    // Covers every key since the "a", the closing one included, so it has to come before the "b"
    // is typed.
    EXPECT_EQ(recorder_->presses(), "") << "keys reached the focused program while the menu or box was open";

    // The focus is back where the user was typing; the gauge never had it.
    EXPECT_TRUE(eventually([&] { return focus() == recorder_->window(); }));
    // Each poll empties the queue, so the "b" must turn up in a poll with no other key beside it.
    key("b");
    EXPECT_TRUE(eventually([&] { return recorder_->presses() == "b"; }));
    EXPECT_TRUE(gauge_->running());
}

// Openbox and the bare server get four cases each, space among them; the other window managers get
// Return on About and Escape on Status.
INSTANTIATE_TEST_SUITE_P(
    Desktop, Keyboard,
    testing::Values(
        KeyCase{"openbox", u"About", "About", "Return"}, KeyCase{"openbox", u"Status...", "Bttery Status", "Return"},
        KeyCase{"openbox", u"Status...", "Bttery Status", "Escape"}, KeyCase{"openbox", u"About", "About", "space"},
        KeyCase{nullptr, u"About", "About", "Return"}, KeyCase{nullptr, u"Status...", "Bttery Status", "Return"},
        KeyCase{nullptr, u"About", "About", "Escape"}, KeyCase{nullptr, u"Status...", "Bttery Status", "space"},
        KeyCase{"fluxbox", u"About", "About", "Return"}, KeyCase{"fluxbox", u"Status...", "Bttery Status", "Escape"},
        KeyCase{"icewm", u"About", "About", "Return"}, KeyCase{"icewm", u"Status...", "Bttery Status", "Escape"},
        KeyCase{"xfwm4", u"About", "About", "Return"}, KeyCase{"xfwm4", u"Status...", "Bttery Status", "Escape"},
        KeyCase{"i3", u"About", "About", "Return"}, KeyCase{"i3", u"Status...", "Bttery Status", "Escape"},
        KeyCase{"awesome", u"About", "About", "Return"}, KeyCase{"awesome", u"Status...", "Bttery Status", "Escape"}));
