/*
 * Runs the real gauge under a real compositor and works out, from a gauge on the virtual device in
 * this process, what the screen ought to show. One of the two start functions must succeed first:
 * it brings up the compositor and sets the directory that later holds the trace, the gauge's
 * output and the screenshots. start_input then adds the helpers that click, type and take the
 * keyboard, each spoken to by a line and its answer. The expected pictures come from the same
 * screen size and battery reading, so shows can compare them with the screen pixel by pixel.
 */
#include "desktop.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gauge_fixture.h"
#include "gdi/png.h"
#include "menu/menu_state.h"

namespace compositors_test {

namespace {

// Both the virtual gauge and the trace file use these values. Were they to differ, the two gauges
// would draw different pictures and status texts.
constexpr int kMillivolts = 3850, kTemperature = 250;

// The gauge ticks once a second, so 1.5 seconds ends midway between the first tick and the second,
// with the first reading already shown.
gauge_test::Gauge &started(gauge_test::Gauge &g) {
    g.battery(kMillivolts, 0, 1, kTemperature);
    g.start();
    g.wait(1.5);
    return g;
}

Seen seen(const plat::headless::ScreenWindow *w) {
    if (!w) return {};
    return {w->rect, w->pixels};
}

}  // namespace

// Resetting an empty pointer does nothing, so this also serves a test that was skipped or whose
// start failed halfway.
void Desktop::TearDown() {
    // The programs before their compositor.
    catcher_.reset();
    keyboard_.reset();
    pointer_.reset();
    compositor_.reset();
    sway_.reset();
}

bool Desktop::start(CompositorKind kind, bool xwayland) {
    if (const std::string why = voltrim_test::Compositor::missing(kind); !why.empty()) {
        // GTEST_SKIP returns from the function it stands in with no value, which a bool function
        // can't do. The lambda takes that return; the false below tells the test to leave as well.
        [&] { GTEST_SKIP() << why; }();
        return false;
    }
    std::string error;
    compositor_ = voltrim_test::Compositor::start(kind, {kWidth, kHeight, xwayland}, error);
    return keep_files_in(compositor_ ? compositor_->runtime_dir() : "", error);
}

bool Desktop::start_sway_with_xwayland() {
    if (const std::string why = voltrim_test::Sway::missing(); !why.empty()) {
        [&] { GTEST_SKIP() << why; }();
        return false;
    }
    std::string error;
    sway_ = voltrim_test::Sway::start(kWidth, kHeight, "1", error, 1, true);
    return keep_files_in(sway_ ? sway_->runtime_dir() : "", error);
}

// An empty runtime_dir means the compositor did not start, and `error` then says why. Both start
// functions end here, so a failed start becomes a test failure as well as a false.
bool Desktop::keep_files_in(const std::string &runtime_dir, const std::string &error) {
    EXPECT_FALSE(runtime_dir.empty()) << error;
    if (runtime_dir.empty()) return false;
    dir_ = runtime_dir + "/test";
    std::filesystem::create_directories(dir_);
    return true;
}

bool Desktop::start_input() {
    std::string error;
    pointer_ =
        LineHelper::start({VOLTRIM_WL_POINTER, std::to_string(kWidth), std::to_string(kHeight)}, wayland_env(), error);
    keyboard_ = LineHelper::start({VOLTRIM_WL_KEYBOARD}, wayland_env(), error);
    EXPECT_TRUE(pointer_ && keyboard_) << error;
    if (!pointer_ || !keyboard_) return false;
    EXPECT_EQ(pointer_->say("", 30s), "ok") << "the tests' pointer did not come up";
    EXPECT_EQ(keyboard_->say("", 30s), "ok") << "the tests' keyboard did not come up";
    // The window once the seat has what it listens to.
    catcher_ = LineHelper::start({VOLTRIM_WL_CATCHER}, wayland_env(), error);
    EXPECT_TRUE(catcher_) << error;
    if (!catcher_) return false;
    EXPECT_EQ(catcher_->say("", 30s), "ok") << "the tests' window did not come up";
    // Keys go to whichever window has the focus, so typing must not begin until the compositor has
    // given it to this one.
    EXPECT_TRUE(wait_until([&] { return ask("focused") == "yes"; }, "the tests' window taking the keyboard"));
    // The EXPECTs above don't return, so their failures are gathered here. A failure from earlier
    // in the same test also gives false.
    return !testing::Test::HasFailure();
}

// Sway comes first when it is running; otherwise compositor_ must be set, so neither this nor
// x_env may be called before a successful start.
std::vector<std::string> Desktop::wayland_env() const { return sway_ ? sway_->env() : compositor_->env(); }

const std::vector<std::string> &Desktop::x_env() const { return sway_ ? sway_->x_env() : compositor_->x_env(); }

std::unique_ptr<Process> Desktop::gauge(std::vector<std::string> env, bool wayland) {
    std::vector<std::string> all = wayland ? wayland_env() : std::vector<std::string>{};
    // Wayland clients look for their socket in XDG_RUNTIME_DIR. Without Wayland the gauge gets the
    // test's own directory there, not the compositor's.
    if (!wayland) all.push_back("XDG_RUNTIME_DIR=" + dir_);
    all.push_back("VOLTRIM_POWER_TRACE=" + battery_trace(dir_));
    all.insert(all.end(), env.begin(), env.end());
    // The count gives each gauge started by this process its own output files, voltrim1.err and
    // then voltrim2.err, so two in one test don't overwrite each other.
    static int n = 0;
    const std::string base = dir_ + "/voltrim" + std::to_string(++n);
    std::string error;
    auto p = Process::start({VOLTRIM_GAUGE}, all, base + ".out", base + ".err", error);
    EXPECT_TRUE(p) << error;
    if (p) stderr_paths_[p->pid()] = base + ".err";
    return p;
}

std::string Desktop::stderr_of(const Process &p) { return voltrim_test::file_text(stderr_paths_[p.pid()]); }

// A failed ASSERT leaves only this function and the test goes on, as in the other input calls
// below.
void Desktop::click(plat::Point at) {
    ASSERT_EQ(pointer_->say("click " + std::to_string(at.x) + " " + std::to_string(at.y)), "ok");
}

void Desktop::tap(plat::Point at) {
    ASSERT_EQ(pointer_->say("tap " + std::to_string(at.x) + " " + std::to_string(at.y)), "ok");
}

void Desktop::move(plat::Point at) {
    ASSERT_EQ(pointer_->say("move " + std::to_string(at.x) + " " + std::to_string(at.y)), "ok");
}

void Desktop::type(const std::string &text) { ASSERT_EQ(keyboard_->say("type " + text), "ok"); }

void Desktop::key(const std::string &name) { ASSERT_EQ(keyboard_->say("key " + name), "ok"); }

// A helper that doesn't answer yields a text no expected answer equals, so a comparison fails with
// a readable message.
std::string Desktop::ask(const std::string &question) { return catcher_->say(question).value_or("(no answer)"); }

plat::Surface Desktop::shot(const plat::Rect &area) {
    static int n = 0;
    const std::string path = dir_ + "/shot" + std::to_string(++n) + ".png";
    // grim takes "x,y WxH": the area from (270, 4) to (316, 28) becomes "270,4 46x24".
    const std::string geometry = std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                                 std::to_string(area.width()) + "x" + std::to_string(area.height());
    const auto o = voltrim_test::run({"grim", "-g", geometry, path}, wayland_env(), dir_, 10s);
    std::string error;
    auto pixels = o.code == 0 ? plat::read_png(path, error) : std::nullopt;
    std::filesystem::remove(path);
    // A failed shot comes back as 0x0, which shows counts as a mismatch and tries again.
    return pixels ? *pixels : plat::Surface(0, 0);
}

// The compositor draws in its own time, so shots are repeated until one matches or the wait runs
// out. `now` and `differences` outlive the lambda so that the failure can report the last attempt.
testing::AssertionResult Desktop::shows(const plat::Rect &area, const plat::Surface &want, const std::string &what) {
    plat::Surface now(0, 0);
    int differences = 0;
    const bool same = eventually([&] {
        now = shot(area);
        // Sizes must agree before the loops, which read `now` at the coordinates of `want`.
        if (now.size() != want.size()) return false;
        differences = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) differences += now.at(x, y) != want.at(x, y);
        return differences == 0;
    });
    if (same) return testing::AssertionSuccess();
    std::filesystem::create_directories(VOLTRIM_TEST_ARTIFACTS);
    std::string file = std::string(VOLTRIM_TEST_ARTIFACTS) + "/compositors-not-" + what + ".png";
    std::replace(file.begin(), file.end(), ' ', '-');
    std::string error;
    if (!now.pixels().empty()) (void)plat::write_png(file, now, now.bounds(), 4, error);
    return testing::AssertionFailure() << "the screen never showed " << what << ": " << now.width() << "x"
                                       << now.height() << " with " << differences << " pixels unlike " << want.width()
                                       << "x" << want.height() << " (" << file << ")";
}

void Desktop::pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

plat::Surface gauge_picture() {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    return started(g).window()->pixels;
}

Seen menu_seen(plat::Point tap) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    started(g).session.tap(tap);
    // #32768 is the window class Windows gives its menus; #32770, used further down, is that of
    // dialog boxes.
    return seen(g.device().find(u"#32768", nullptr));
}

// The menu's place depends on the tap, so `tap` must be the point used on the real screen for the
// centre to fit there.
plat::Point item_centre(plat::Point tap, const std::u16string &text) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    started(g).session.tap(tap);
    if (const auto menu = plat::open_menu(g.session.context()))
        for (const plat::MenuItemView &item : menu->items)
            if (item.text == text)
                return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
    ADD_FAILURE() << "the virtual device's menu has no such item";
    return {};
}

Seen status_box_seen(plat::Point tap) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    started(g).session.tap(tap);
    g.session.tap(item_centre(tap, u"Status..."));
    // The caption has to match the program's own spelling letter for letter, or find has no box to
    // return.
    const std::u16string caption = u"Bttery Status";
    return seen(g.device().find(u"#32770", &caption));
}

std::string battery_trace(const std::string &dir) {
    std::string path = dir + "/battery.csv";
    // The fields after the leading 0 follow the order of the battery call in started. The
    // temporary stream closes at the end of this statement, so the file is complete before a gauge
    // is given its path.
    std::ofstream(path) << "0," << kMillivolts << ",0,1," << kTemperature << "\n";
    return path;
}

}  // namespace compositors_test
