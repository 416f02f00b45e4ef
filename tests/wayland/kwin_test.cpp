// The gauge under KWin (kwin_wayland --virtual), which offers no screen
// copies to a client: what it shows is read from the gauge's own protocol
// log. Its menu is a popup the compositor puts above the gauge (the pointer
// over both enters the menu), keeps every key while open and closes at a tap
// on another client; when its output goes it moves to the other at once, and
// back to the one named when that returns; a scale set while it runs is the
// scale of its next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "compositor.h"
#include "core/geometry.h"
#include "line_helper.h"
#include "patience.h"
#include "process.h"
#include "protocol_log.h"

namespace {

using namespace std::chrono_literals;
using voltrim_test::Compositor;
using voltrim_test::CompositorKind;
using voltrim_test::LineHelper;
using voltrim_test::Process;
using wayland_test::last_popup;
using wayland_test::output_of;
using wayland_test::pointer_on;

const std::regex kMenuMade(R"re(-> zwlr_layer_surface_v1@\d+\.get_popup\()re");
const std::regex kMenuGone(R"re(-> xdg_popup@\d+\.destroy\(\))re");

long count(const std::string &log, const std::regex &what) {
    return std::distance(std::sregex_iterator(log.begin(), log.end(), what), std::sregex_iterator());
}

class KWin : public testing::Test {
protected:
    void start(int outputs) {
        if (const std::string why = Compositor::missing(CompositorKind::kwin); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        voltrim_test::CompositorOptions options;
        options.outputs = outputs;
        kwin_ = Compositor::start(CompositorKind::kwin, options, error);
        ASSERT_TRUE(kwin_) << error;
        pointer_ = LineHelper::start({VOLTRIM_WL_POINTER, std::to_string(640 * outputs), "480"}, kwin_->env(), error);
        ASSERT_TRUE(pointer_) << error;
        ASSERT_EQ(pointer_->say(""), "ok");
    }
    void TearDown() override {
        gauge_.reset();
        pointer_.reset();
        kwin_.reset();
    }

    void gauge(const std::vector<std::string> &extra = {}) {
        const std::string dir = kwin_->runtime_dir();
        std::ofstream(dir + "/trace.csv") << "0,3850,0,1,250\n";
        std::vector<std::string> env = kwin_->env();
        env.insert(env.end(),
                   {"VOLTRIM_DRIVER=wayland", "VOLTRIM_POWER_TRACE=" + dir + "/trace.csv", "WAYLAND_DEBUG=1"});
        env.insert(env.end(), extra.begin(), extra.end());
        std::string error;
        gauge_ = Process::start({VOLTRIM_GAUGE}, env, "", dir + "/gauge.err", error);
        ASSERT_TRUE(gauge_) << error;
    }
    std::string log() const { return voltrim_test::file_text(kwin_->runtime_dir() + "/gauge.err"); }
    template <typename F>
    testing::AssertionResult wait_until(F &&f, const std::string &what) {
        return voltrim_test::wait_until(f, what, 30, [] { std::this_thread::sleep_for(10ms); });
    }
    // A change of the outputs as the user's settings tool makes it.
    void screen_setting(const std::string &setting) {
        std::vector<std::string> env = kwin_->env();
        env.emplace_back("QT_QPA_PLATFORM=wayland");
        const auto o = voltrim_test::run({"kscreen-doctor", setting}, env, kwin_->runtime_dir(), 30s);
        ASSERT_EQ(o.code, 0) << "kscreen-doctor " << setting << ": " << o.err;
    }
    testing::AssertionResult gauge_on(const std::string &output) {
        return wait_until([&] { return output_of(log(), "Voltrim") == output; }, "the gauge on " + output);
    }

    std::unique_ptr<Compositor> kwin_;
    std::unique_ptr<LineHelper> pointer_;
    std::unique_ptr<Process> gauge_;
};

// A point of the layout, as text for the pointer.
std::string at(plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

struct MenuCase {
    const char *scale;
    int width;  // of the layout at that scale
};
void PrintTo(const MenuCase &c, std::ostream *os) { *os << c.scale; }

class KWinMenu : public KWin, public testing::WithParamInterface<MenuCase> {};

TEST_P(KWinMenu, IsAboveTheGaugeKeepsTheKeysAndClosesAtATapElsewhere) {
    start(1);
    if (std::string(GetParam().scale) != "1") screen_setting(std::string("output.1.scale.") + GetParam().scale);
    const int width = GetParam().width;
    const plat::Point tap{width - 20, 16}, elsewhere{100, 200};
    std::string error;
    auto window = LineHelper::start({VOLTRIM_WL_CATCHER}, kwin_->env(), error);
    ASSERT_TRUE(window) << error;
    ASSERT_EQ(window->say(""), "ok");
    auto keyboard = LineHelper::start({VOLTRIM_WL_KEYBOARD}, kwin_->env(), error);
    ASSERT_TRUE(keyboard) << error;
    ASSERT_EQ(keyboard->say(""), "ok");
    gauge();
    ASSERT_TRUE(gauge_on("Virtual-0"));
    ASSERT_EQ(keyboard->say("type a"), "ok");
    ASSERT_TRUE(
        wait_until([&] { return window->say("typed") == "a"; }, "the window keeping the keys with the gauge up"));

    ASSERT_EQ(pointer_->say("click " + at(tap)), "ok");
    ASSERT_TRUE(wait_until([&] { return !last_popup(log()).empty(); }, "the menu"));
    // A press before the menu has pixels would find only the gauge there.
    ASSERT_TRUE(wait_until(
        [&] {
            const std::string l = log();
            return l.find("-> " + last_popup(l) + ".attach(wl_buffer@") != std::string::npos;
        },
        "the menu drawn"));
    // The menu opens left of the tap, over the gauge's left part: a point
    // of both is the menu's.
    ASSERT_EQ(pointer_->say("down " + at({width - 40, 20})), "ok");
    EXPECT_TRUE(wait_until([&] { return pointer_on(log()) == last_popup(log()); }, "the pointer on the menu"))
        << "it is on " << pointer_on(log()) << ", the menu is " << last_popup(log());
    ASSERT_EQ(keyboard->say("type x"), "ok");
    ASSERT_EQ(pointer_->say("up " + at({width - 40, 200})), "ok");
    EXPECT_TRUE(wait_until([&] { return count(log(), kMenuGone) == 1; }, "the menu closing"));

    // Opened again, a tap on the other client's window closes it.
    ASSERT_EQ(pointer_->say("click " + at(tap)), "ok");
    ASSERT_TRUE(wait_until([&] { return count(log(), kMenuMade) == 2; }, "the menu again"));
    ASSERT_EQ(pointer_->say("click " + at(elsewhere)), "ok");
    EXPECT_TRUE(wait_until([&] { return count(log(), kMenuGone) == 2; }, "the menu dismissed"));
    EXPECT_NE(log().find("popup_done()"), std::string::npos);
    EXPECT_EQ(window->say("typed"), "a") << "a key typed while the menu was open reached the other window";
    EXPECT_TRUE(gauge_->running());
}

INSTANTIATE_TEST_SUITE_P(KWin, KWinMenu, testing::Values(MenuCase{"1", 640}, MenuCase{"2", 320}),
                         [](const auto &info) { return std::string("scale_") + info.param.scale; });

TEST_F(KWin, FingerTapOpensTheMenuAndATapElsewhereClosesIt) {
    start(1);
    gauge();
    ASSERT_TRUE(gauge_on("Virtual-0"));
    ASSERT_EQ(pointer_->say("tap 620 16"), "ok");
    ASSERT_TRUE(wait_until([&] { return count(log(), kMenuMade) == 1; }, "the menu"));
    EXPECT_NE(log().find("xdg_popup@"), std::string::npos);
    ASSERT_EQ(pointer_->say("tap 100 300"), "ok");
    EXPECT_TRUE(wait_until([&] { return count(log(), kMenuGone) == 1; }, "the menu closing"));
    EXPECT_TRUE(gauge_->running());
}

TEST_F(KWin, GaugeFollowsItsOutputAwayAndBack) {
    start(2);
    gauge({"VOLTRIM_OUTPUT=Virtual-1"});
    ASSERT_TRUE(gauge_on("Virtual-1"));
    screen_setting("output.2.disable");
    EXPECT_TRUE(gauge_on("Virtual-0"));
    screen_setting("output.2.enable");
    EXPECT_TRUE(gauge_on("Virtual-1"));
    EXPECT_TRUE(gauge_->running());
}

struct ScaleCase {
    const char *setting;
    int width, height;  // the gauge's buffer: 46 x 24 at that scale, rounded
};
void PrintTo(const ScaleCase &c, std::ostream *os) { *os << c.setting; }

class KWinScale : public KWin, public testing::WithParamInterface<ScaleCase> {};

// KWin offers fractional scale: the gauge's buffer is its size in device
// pixels, shown at its size in program pixels through a viewport.
TEST_P(KWinScale, ScaleSetWhileItRunsIsTheScaleOfItsNextFrame) {
    start(1);
    gauge();
    ASSERT_TRUE(gauge_on("Virtual-0"));
    screen_setting(std::string("output.1.scale.") + GetParam().setting);
    const int w = GetParam().width, h = GetParam().height;
    const std::string buffer =
        ", " + std::to_string(w) + ", " + std::to_string(h) + ", " + std::to_string(w * 4) + ", ";
    EXPECT_TRUE(wait_until(
        [&] {
            const std::string l = log();
            return l.find(buffer) != std::string::npos && l.find("set_destination(46, 24)") != std::string::npos;
        },
        "a buffer of " + std::to_string(w) + " x " + std::to_string(h) + " shown at 46 x 24"));
}

// The menu opened at that scale comes as its device pixels: a buffer of its
// size times the scale, rounded, shown at its size through a viewport (at a
// whole scale, at that buffer scale).
TEST_P(KWinScale, MenuOpenedAtThatScaleIsDrawnAtItsDevicePixels) {
    start(1);
    screen_setting(std::string("output.1.scale.") + GetParam().setting);
    gauge();
    ASSERT_TRUE(gauge_on("Virtual-0"));
    const double scale = std::stod(GetParam().setting);
    ASSERT_TRUE(
        wait_until([&] { return log().find(", " + std::to_string(GetParam().width) + ", ") != std::string::npos; },
                   "the gauge drawn at the scale"));
    ASSERT_EQ(pointer_->say("click " + std::to_string(static_cast<int>(640 / scale) - 30) + " 16"), "ok");
    ASSERT_TRUE(wait_until([&] { return count(log(), kMenuMade) == 1; }, "the menu"));
    const std::regex size(R"re(-> xdg_positioner@\d+\.set_size\((\d+), (\d+)\))re");
    std::smatch m;
    const std::string made = log();
    ASSERT_TRUE(std::regex_search(made, m, size));
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    auto device = [&](int v) { return static_cast<int>(v * scale + 0.5); };
    const std::string buffer = ", " + std::to_string(device(w)) + ", " + std::to_string(device(h)) + ", " +
                               std::to_string(device(w) * 4) + ", ";
    const bool whole = scale == static_cast<int>(scale);
    const std::string shown = whole ? "set_buffer_scale(" + std::to_string(static_cast<int>(scale)) + ")"
                                    : "set_destination(" + std::to_string(w) + ", " + std::to_string(h) + ")";
    EXPECT_TRUE(wait_until(
        [&] {
            const std::string l = log();
            const std::string after = l.substr(l.find("get_popup("));
            return after.find(buffer) != std::string::npos && after.find(shown) != std::string::npos;
        },
        "the menu's buffer of " + std::to_string(device(w)) + " x " + std::to_string(device(h)) + " with " + shown));
    EXPECT_TRUE(gauge_->running());
}

INSTANTIATE_TEST_SUITE_P(KWin, KWinScale,
                         testing::Values(ScaleCase{"2", 92, 48}, ScaleCase{"1.75", 81, 42}, ScaleCase{"1.5", 69, 36},
                                         ScaleCase{"1.25", 58, 30}),
                         [](const auto &info) {
                             std::string name = info.param.setting;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "scale_" + name;
                         });

}  // namespace
