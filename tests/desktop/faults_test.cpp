// The gauge on a desktop when things go wrong around it: the X server goes,
// a hand taps too fast or into a box, a signal comes while a menu or box is
// open, and copies race. (A screen change under an open menu needs monitors
// that change: monitors_test.cpp.)

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "box/box_state.h"
#include "gauge_fixture.h"
#include "menu/menu_state.h"
#include "menu_fixture.h"

using namespace desktop_test;

namespace {

std::string read_all(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the Status box's OK button lies: the layer places boxes the same
// way on every driver.
plat::Point status_ok_at(plat::Point tap, const std::vector<plat::MenuItemView> &items, int width, int height) {
    gauge_test::Gauge g({{width, height}, true});
    g.start();
    g.session.tap(tap);
    for (const auto &item : items)
        if (item.text == u"Status...") g.session.tap(centre_of(item));
    const auto box = plat::open_box(g.session.context());
    EXPECT_TRUE(box);
    return box ? plat::Point{(box->ok().left + box->ok().right) / 2, (box->ok().top + box->ok().bottom) / 2}
               : plat::Point{};
}

class DesktopFaults : public DesktopMenu {
protected:
    // Every fault ends the same way: the gauge still answers a tap, and
    // SIGTERM ends it with 0 and gives the indicator back.
    void still_answers_and_ends_cleanly() {
        ASSERT_TRUE(gauge_->running());
        EXPECT_TRUE(open_menu(tap_.x, tap_.y)) << "the gauge no longer opens its menu";
        gauge_->signal(SIGTERM);
        EXPECT_EQ(gauge_->wait(10s), 0);
        EXPECT_TRUE(eventually([&] { return mapped(*ind_); }));
    }

    // Escape until no menu or box has come up for a second: taps still on
    // their way may open one late.
    void close_popups() {
        const auto none = [&] { return !find("#32768", 0) && !find("#32770", 0); };
        bool closed = false;
        for (int i = 0; i < 6 && !(closed = stays(none, 1)); ++i) key("Escape");
        EXPECT_TRUE(closed || stays(none, 1)) << "a menu or box stays up through six Escapes";
    }
};

}  // namespace

TEST_F(DesktopFaults, ManyTapsInQuickSuccession) {
    ASSERT_EQ(voltrim_test::run_on_display(
                  server_->display(), {"xdotool", "mousemove", std::to_string(tap_.x), std::to_string(tap_.y), "click",
                                       "--repeat", "40", "--delay", "5", "1"}),
              0);
    pause(1);
    ASSERT_TRUE(gauge_->running());
    close_popups();
    still_answers_and_ends_cleanly();
}

TEST_F(DesktopFaults, TapsWhileABoxIsOpen) {
    ASSERT_TRUE(open_status_box());
    // Each tap on the gauge opens its menu over the box; the tap outside,
    // once the menu holds the pointer, closes the menu and not the box.
    for (int i = 0; i < 5; ++i) {
        click(tap_.x, tap_.y);
        const std::optional<Window> menu = find("#32768", 5);
        ASSERT_TRUE(menu) << "one tap on the gauge opened no menu over the box, round " << i;
        ASSERT_TRUE(wait_until([&] { return pointer_grabbed(); }, "the menu taking the pointer"));
        click(100, 300);
        ASSERT_TRUE(wait_until([&] { return !mapped(*menu) && !pointer_grabbed(); }, "the menu going"));
    }
    ASSERT_TRUE(gauge_->running());
    EXPECT_TRUE(find_named("Bttery Status", 0));  // taps elsewhere do not close a box
    const plat::Point ok = status_ok_at(tap_, items_, kWidth, kHeight);
    click(ok.x, ok.y);
    EXPECT_TRUE(eventually([&] { return !find_named("Bttery Status", 0); }, 5))
        << "one tap on the box's OK did not close it";
    close_popups();
    still_answers_and_ends_cleanly();
}

class SignalWithPopup : public DesktopFaults, public testing::WithParamInterface<const char *> {};

TEST_P(SignalWithPopup, EndsWithZeroAndBringsTheIndicatorBack) {
    if (std::string(GetParam()) == "box") {
        ASSERT_TRUE(open_status_box());
    } else {
        ASSERT_TRUE(open_menu(tap_.x, tap_.y));
    }
    gauge_->signal(SIGTERM);
    EXPECT_EQ(gauge_->wait(10s), 0);
    EXPECT_TRUE(eventually([&] { return mapped(*ind_); }));
    EXPECT_FALSE(find("#32768", 0.2));
    EXPECT_FALSE(find("#32770", 0.2));
}

INSTANTIATE_TEST_SUITE_P(Desktop, SignalWithPopup, testing::Values("menu", "box"));

TEST_F(Desktop, TheXServerGoingAwayEndsTheGaugeWithOne) {
    const std::string err = dir_ + "/gauge.err";
    std::string error;
    auto g = Process::start(
        {VOLTRIM_GAUGE},
        {"DISPLAY=" + server_->display(), "VOLTRIM_DRIVER=x11", "VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)}, "",
        err, error);
    ASSERT_TRUE(g) << error;
    ASSERT_TRUE(find("Voltrim"));
    // The test's own connection must not see the server go.
    XCloseDisplay(display_);
    display_ = nullptr;
    server_->kill_now();
    EXPECT_EQ(g->wait(10s), 1);
    EXPECT_NE(read_all(err).find(server_->display()), std::string::npos) << read_all(err);
}

// Copies started together race past each other's look for a running gauge;
// the display lets exactly one of them make its window, and the others end
// without touching the indicator.
TEST_F(Desktop, OfTwoCopiesStartedAtOnceExactlyOneSurvives) {
    auto shell = indicator();
    auto ind = find("EdStatusPower");
    ASSERT_TRUE(ind);
    for (int round = 0; round < 20; ++round) {
        auto a = gauge(), b = gauge();
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(eventually([&] { return a->running() != b->running(); }, 10)) << "round " << round;
        pause(0.3);
        auto &winner = a->running() ? a : b;
        auto &loser = a->running() ? b : a;
        ASSERT_TRUE(winner->running()) << "round " << round;
        const auto code = loser->wait(0ms);
        EXPECT_TRUE(code == 0 || code == 1) << "round " << round << ": the loser ended with " << code.value_or(-1);
        EXPECT_TRUE(find("Voltrim")) << "round " << round;
        EXPECT_FALSE(mapped(*ind)) << "round " << round << ": the loser gave the indicator back";
        winner->signal(SIGTERM);
        EXPECT_EQ(winner->wait(10s), 0);
        ASSERT_TRUE(eventually([&] { return mapped(*ind); })) << "round " << round;
    }
}

// The virtual device's screenshot onto a link: refused, the file behind it
// left as it was, and the program ends with 1 naming the setting.
TEST_F(Desktop, AFailedScreenshotIsAnErrorExitNamingTheSetting) {
    const std::string victim = dir_ + "/victim.txt", link = dir_ + "/shot.png";
    std::ofstream(victim) << "keep me\n";
    std::filesystem::create_symlink(victim, link);
    const auto o = voltrim_test::run({VOLTRIM_GAUGE},
                                     {"VOLTRIM_DRIVER=headless", "VOLTRIM_RUN_FOR=2", "VOLTRIM_SCREENSHOT=" + link,
                                      "VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)},
                                     dir_, 30s);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("VOLTRIM_SCREENSHOT: cannot write PNG " + link + ": not a regular file"), std::string::npos)
        << o.err;
    EXPECT_EQ(read_all(victim), "keep me\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}
