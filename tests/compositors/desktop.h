// A headless compositor of the test's own with the gauge on it, and what a
// person there sees and does: the tests' pointer and keyboard, a window of
// the tests' own that notes the keys it gets and whether the pointer is over
// it (no terminal runs under every compositor), screenshots where the
// compositor lets a client take them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compositor.h"
#include "core/surface.h"
#include "line_helper.h"
#include "patience.h"
#include "process.h"
#include "sway.h"

namespace compositors_test {

using namespace std::chrono_literals;
using voltrim_test::CompositorKind;
using voltrim_test::LineHelper;
using voltrim_test::Process;

constexpr int kWidth = 640, kHeight = 480;
// Where the gauge sits on an output of that size with nothing reserved.
constexpr plat::Rect kGauge{kWidth - 50, 4, kWidth - 4, 28};

class Desktop : public testing::Test {
protected:
    static constexpr double kPatience = 30;

    void TearDown() override;
    // The compositor, or sway; false (with the test skipped or failed) when
    // it cannot run.
    bool start(CompositorKind kind, bool xwayland);
    bool start_sway_with_xwayland();
    // The test's files in a folder of that one's; false (and a failure)
    // when there is none, for `error`.
    bool keep_files_in(const std::string &runtime_dir, const std::string &error);
    // The tests' pointer and keyboard and the key-noting window, focused.
    bool start_input();

    std::vector<std::string> wayland_env() const;
    const std::vector<std::string> &x_env() const;
    // The gauge with `env` added to the display's; `wayland` false leaves
    // WAYLAND_DISPLAY out.
    std::unique_ptr<Process> gauge(std::vector<std::string> env, bool wayland = true);
    std::string stderr_of(const Process &p);

    void click(plat::Point at);
    void tap(plat::Point at);
    void move(plat::Point at);
    void type(const std::string &text);
    void key(const std::string &name);
    std::string ask(const std::string &question);
    std::string typed() { return ask("typed"); }

    // The output's pixels there (grim), nothing where screenshots are refused.
    plat::Surface shot(const plat::Rect &area);
    testing::AssertionResult shows(const plat::Rect &area, const plat::Surface &want, const std::string &what);

    template <typename F>
    bool eventually(F &&f, double seconds = kPatience) {
        return voltrim_test::eventually(f, seconds, [] { pause(0.02); });
    }
    template <typename F>
    testing::AssertionResult wait_until(F &&f, const std::string &what, double seconds = kPatience) {
        return voltrim_test::wait_until(f, what, seconds, [] { pause(0.02); });
    }
    template <typename F>
    bool stays(F &&f, double seconds) {
        return voltrim_test::stays(f, seconds, [] { pause(0.02); });
    }
    static void pause(double seconds);

    std::unique_ptr<voltrim_test::Compositor> compositor_;
    std::unique_ptr<voltrim_test::Sway> sway_;
    std::unique_ptr<LineHelper> pointer_, keyboard_, catcher_;
    std::string dir_;
    std::map<pid_t, std::string> stderr_paths_;
};

// What the virtual device shows on a screen of the output's size: the gauge
// with its battery, the menu a tap opens, the centre of one of its items, the
// Status box.
plat::Surface gauge_picture();
struct Seen {
    plat::Rect rect;
    plat::Surface pixels;
};
Seen menu_seen(plat::Point tap);
plat::Point item_centre(plat::Point tap, const std::u16string &text);
Seen status_box_seen(plat::Point tap);
// The gauge's battery in a trace file in `dir`.
std::string battery_trace(const std::string &dir);

}  // namespace compositors_test
