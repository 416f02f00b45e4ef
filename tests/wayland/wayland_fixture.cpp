/*
 * Runs the real programs on a headless sway and compares the screen with what the virtual device
 * shows. SetUp() starts sway first, since the pointer, the keyboard and the programs take their
 * environment from it. Wanted pictures come from helpers such as gauge_showing(),
 * headless_corner() and menu_at(), which do not draw on sway; shows() then polls shot() until the
 * screen matches one. Logs, traces and screenshots go to dir_ inside sway's runtime directory, so
 * the helpers that write files need SetUp() to have run.
 */
#include "wayland_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gauge_fixture.h"
#include "gdi/png.h"
#include "menu/menu_state.h"
#include "scoped_env.h"
#include "wayland/wayland_driver.h"

namespace wayland_test {

void WaylandDesktop::SetUp() {
    if (const std::string why = voltrim_test::Sway::missing(); !why.empty()) GTEST_SKIP() << why;
    std::string error;
    sway_ = voltrim_test::Sway::start(kWidth, kHeight, scale_, error, outputs_);
    ASSERT_TRUE(sway_) << error;
    dir_ = sway_->runtime_dir() + "/test";
    std::filesystem::create_directories(dir_);
    pointer_ =
        LineHelper::start({VOLTRIM_WL_POINTER, std::to_string(kWidth), std::to_string(kHeight)}, sway_->env(), error);
    ASSERT_TRUE(pointer_) << error;
    ASSERT_EQ(pointer_->say(""), "ok") << "the tests' virtual pointer did not come up";
    ASSERT_EQ(voltrim_test::missing_tool({"wtype", "grim"}), "") << "is not installed (scripts/deps test installs it)";
    // A keyboard that stays plugged in: one that comes with each wtype would
    // reach a client only after its first key went down.
    keyboard_ = Process::start({"wtype", "-s", "600000"}, sway_->env(), "", "", error);
    // wtype's -s is in milliseconds, so this keyboard stays for 10 minutes; a test has to end
    // within that.
    ASSERT_TRUE(keyboard_) << error;
}

void WaylandDesktop::TearDown() {
    // The programs before their compositor.
    terminal_.reset();
    // TearDown also runs when SetUp skipped or stopped early, so these may still be null, which
    // reset() accepts.
    keyboard_.reset();
    pointer_.reset();
    sway_.reset();
}

// The caller owns the process. The counter runs across all calls, so two starts of one program
// never share a log. A failed start records a test failure and returns null, which the caller has
// to check.
std::unique_ptr<Process> WaylandDesktop::launch(const std::string &path, std::vector<std::string> env) {
    std::vector<std::string> all = sway_->env();
    all.push_back("VOLTRIM_DRIVER=wayland");
    all.insert(all.end(), env.begin(), env.end());
    std::string error;
    static int n = 0;
    const std::string base = dir_ + "/" + std::filesystem::path(path).filename().string() + std::to_string(++n);
    auto p = Process::start({path}, all, base + ".out", base + ".err", error);
    EXPECT_TRUE(p) << error;
    if (p) stderr_paths_[p->pid()] = base + ".err";
    return p;
}

// For processes from launch() only: operator[] would enter an empty path for any other pid.
std::string WaylandDesktop::stderr_of(const Process &p) { return voltrim_test::file_text(stderr_paths_[p.pid()]); }

// A trace given by the caller wins, even an empty one, since only the name up to the "=" is
// compared. Otherwise the gauge gets one steady reading of 3850 mV.
std::unique_ptr<Process> WaylandDesktop::gauge(std::vector<std::string> env) {
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string &e) { return e.rfind("VOLTRIM_POWER_TRACE=", 0) == 0; }))
        env.push_back("VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250));
    return launch(VOLTRIM_GAUGE, env);
}

std::unique_ptr<plat::Driver> WaylandDesktop::driver_with_gauge(plat::NativeId &gauge) {
    // The session's registry is where the driver is made.
    voltrim_test::ScopedEnv runtime("XDG_RUNTIME_DIR", sway_->runtime_dir());
    std::string error;
    plat::WaylandRefusal refusal = plat::WaylandRefusal::None;
    auto driver = plat::make_wayland_driver(sway_->runtime_dir() + "/wayland-1", error, refusal, 1);
    EXPECT_TRUE(driver) << error;
    // ASSERT_ macros cannot be used in a function that returns a value, so the failure is recorded
    // above and null returned by hand.
    if (!driver) return nullptr;
    // The same place as kGaugeRect: 640 - 50 = 590 and 640 - 4 = 636. The numbers are written out,
    // so a change of kWidth has to be made here too.
    gauge = driver->create_window({u"Voltrim", u"", {590, 4, 636, 28}, true});
    EXPECT_NE(gauge, 0u);
    if (!gauge) return nullptr;
    driver->show_window(gauge, true);
    return driver;
}

std::unique_ptr<Process> WaylandDesktop::indicator(const std::string &readings) {
    return launch(VOLTRIM_INDICATOR, {"VOLTRIM_POWER_TRACE=" + readings});
}

plat::Surface WaylandDesktop::indicator_showing(const std::string &readings) {
    return headless_corner(VOLTRIM_INDICATOR, "VOLTRIM_POWER_TRACE=" + readings);
}

plat::Surface WaylandDesktop::headless_corner(const std::string &program, const std::string &power) {
    const std::string shot_path = dir_ + "/corner-headless.png";
    // A device without a shell indicator of its own: the stand-in is the only one.
    const auto o = voltrim_test::run(
        {program},
        {"VOLTRIM_DRIVER=headless", "VOLTRIM_INDICATOR=0", "VOLTRIM_RUN_FOR=2", "VOLTRIM_POWER_TRACE=", power,
         "VOLTRIM_SCREENSHOT_SCALE=1", "VOLTRIM_SCREEN=" + std::to_string(kWidth) + "x" + std::to_string(kHeight),
         "VOLTRIM_SCREENSHOT=" + shot_path},
        dir_, 30s);
    EXPECT_EQ(o.code, 0) << o.err;
    std::string error;
    const auto screen = plat::read_png(shot_path, error);
    // Sized before the picture is looked at, so callers get 46 x 24 even when reading failed.
    plat::Surface out(46, 24);
    if (!screen) {
        ADD_FAILURE() << error;
        return out;
    }
    // Pixel (0,0) comes from (590,4) of the screen, and (45,23) from (635,27).
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = screen->at(kWidth - 50 + x, 4 + y);
    return out;
}

std::string WaylandDesktop::trace(int mv, int ac, int flag, int temperature) {
    static int n = 0;
    std::string path = dir_ + "/trace" + std::to_string(++n) + ".csv";
    // One reading from second 0 on, such as "0,3850,0,1,250". The temporary stream closes at the
    // end of the statement, so the file is complete before a program opens it.
    std::ofstream(path) << "0," << mv << "," << ac << "," << flag << "," << temperature << "\n";
    return path;
}

plat::Surface WaylandDesktop::gauge_showing(int mv, int ac, int flag, int temperature, int scale) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    g.battery(static_cast<uint32_t>(mv), static_cast<uint8_t>(ac), static_cast<uint8_t>(flag), temperature);
    g.start();
    g.wait(1.5);
    const plat::Surface &one = g.window()->pixels;
    // With scale 2 a 46 x 24 window becomes 92 x 48, and columns 6 and 7 both repeat column 3.
    plat::Surface out(one.width() * scale, one.height() * scale);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = one.at(x / scale, y / scale);
    return out;
}

namespace {

Seen seen(const plat::headless::ScreenWindow *w) {
    // The empty pixels a null window yields are what the callers check for.
    if (!w) return {};
    return {w->rect, w->pixels};
}

}  // namespace

Seen WaylandDesktop::menu_at(plat::Point tap) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    g.start();
    g.session.tap(tap);
    // #32768 is the window class of Win32 menus. The window is read into a Seen here because g
    // ends with this function.
    Seen menu = seen(g.device().find(u"#32768", nullptr));
    EXPECT_FALSE(menu.pixels.pixels().empty()) << "the virtual device opened no menu at the tap";
    return menu;
}

plat::Point WaylandDesktop::item_at(plat::Point tap, const std::u16string &text) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    g.start();
    g.session.tap(tap);
    const auto menu = plat::open_menu(g.session.context());
    EXPECT_TRUE(menu) << "the virtual device opened no menu at the tap";
    if (menu)
        for (const plat::MenuItemView &item : menu->items)
            if (item.text == text)
                return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
    // Reached both when no menu opened and when no item has exactly this text.
    ADD_FAILURE() << "no such item in the menu";
    return {};
}

Seen WaylandDesktop::status_box_after(plat::Point tap, int mv, int ac, int flag, int temperature) {
    gauge_test::Gauge g({{kWidth, kHeight}, false});
    g.battery(static_cast<uint32_t>(mv), static_cast<uint8_t>(ac), static_cast<uint8_t>(flag), temperature);
    g.start();
    g.wait(1.5);
    g.session.tap(tap);
    // item_at() opens the same menu on a second device of the same size, so its point fits the
    // menu already open on this one.
    g.session.tap(item_at(tap, u"Status..."));
    const std::u16string caption = u"Bttery Status";
    // #32770 is the Win32 dialog class; the caption has to match letter for letter.
    Seen box = seen(g.device().find(u"#32770", &caption));
    EXPECT_FALSE(box.pixels.pixels().empty()) << "the virtual device showed no Status box";
    return box;
}

plat::Surface WaylandDesktop::shot(const plat::Rect &area) {
    static int n = 0;
    const std::string path = dir_ + "/shot" + std::to_string(++n) + ".png";
    // grim takes "x,y WxH": the gauge's place is "590,4 46x24".
    const std::string geometry = std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                                 std::to_string(area.width()) + "x" + std::to_string(area.height());
    const auto o = voltrim_test::run({"grim", "-g", geometry, path}, sway_->env(), dir_, 10s);
    std::string error;
    auto pixels = o.code == 0 ? plat::read_png(path, error) : std::nullopt;
    std::filesystem::remove(path);
    // An empty surface stands for a failure of grim or of the reader. It does not fail the test,
    // so shows() can simply try again.
    return pixels ? *pixels : plat::Surface(0, 0);
}

testing::AssertionResult WaylandDesktop::shows(const plat::Rect &area, const plat::Surface &want,
                                               const std::string &what) {
    plat::Surface seen_now(0, 0);
    int differences = 0;
    // Each try takes a fresh shot, as the program draws in its own time. seen_now lives outside
    // the lambda so that the last shot can be saved for the failure message.
    const bool same = eventually([&] {
        seen_now = shot(area);
        if (seen_now.size() != want.size()) return false;
        differences = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) differences += seen_now.at(x, y) != want.at(x, y);
        return differences == 0;
    });
    if (same) return testing::AssertionSuccess();
    std::string file = "wayland-not-" + what;
    std::replace(file.begin(), file.end(), ' ', '-');
    save(file + "-wanted", want);
    return testing::AssertionFailure() << "the screen never showed " << what << ": " << seen_now.width() << "x"
                                       << seen_now.height() << " with " << differences << " pixels unlike "
                                       << want.width() << "x" << want.height() << " (" << save(file, seen_now) << ")";
}

void WaylandDesktop::click(plat::Point at) {
    ASSERT_EQ(pointer_->say("click " + std::to_string(at.x) + " " + std::to_string(at.y)), "ok");
    // Sway draws the cursor into the screenshots: out of the way, where it
    // rests on nothing of ours.
    ASSERT_EQ(pointer_->say("move 0 " + std::to_string(kHeight - 1)), "ok");
}

void WaylandDesktop::type(const std::string &text) {
    ASSERT_EQ(voltrim_test::run({"wtype", text}, sway_->env(), dir_, 10s).code, 0);
}

void WaylandDesktop::key(const std::string &name) {
    ASSERT_EQ(voltrim_test::run({"wtype", "-k", name}, sway_->env(), dir_, 10s).code, 0);
}

bool WaylandDesktop::start_terminal(bool fullscreen) {
    if (!voltrim_test::on_path("foot")) {
        ADD_FAILURE() << "foot is not installed (scripts/deps test installs it)";
        return false;
    }
    const std::string file = dir_ + "/typed";
    std::vector<std::string> argv{"foot", "--app-id=voltrim-keys"};
    if (fullscreen) argv.push_back("--fullscreen");
    // In raw mode cat gets bytes as they are typed, without line editing, so Return arrives as a
    // carriage return. The redirection makes the file only after stty has finished, so a file that
    // exists means the mode is set.
    argv.insert(argv.end(), {"sh", "-c", "stty raw -echo; exec cat > " + file});
    std::string error;
    terminal_ = Process::start(argv, sway_->env(), dir_ + "/foot.out", dir_ + "/foot.err", error);
    EXPECT_TRUE(terminal_) << error;
    // Its shell has made the file once it reads keys; sway focuses it when
    // it maps.
    const bool up =
        terminal_ && eventually([&] {
            return std::filesystem::exists(file) &&
                   sway_->message({"-t", "get_tree"}).out.find("\"app_id\": \"voltrim-keys\"") != std::string::npos;
        });
    EXPECT_TRUE(up) << "the terminal did not come up (" << dir_ << "/foot.err)";
    return up;
}

// Reads the whole file anew. A missing file and nothing typed yet both give an empty string, and
// keys take a moment to arrive, so poll this with eventually().
std::string WaylandDesktop::typed() {
    std::ifstream in(dir_ + "/typed");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WaylandDesktop::pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string WaylandDesktop::save(const std::string &name, const plat::Surface &pixels) {
    std::filesystem::create_directories(VOLTRIM_TEST_ARTIFACTS);
    std::string path = std::string(VOLTRIM_TEST_ARTIFACTS) + "/" + name + ".png";
    std::string error;
    // A failed shot() arrives here empty; the note keeps the message from pointing to a picture
    // that was not written.
    if (pixels.pixels().empty()) return path + " (nothing to save)";
    EXPECT_TRUE(plat::write_png(path, pixels, pixels.bounds(), 4, error)) << error;
    return path;
}

}  // namespace wayland_test
