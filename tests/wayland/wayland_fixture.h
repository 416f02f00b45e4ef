// A headless sway with the programs on it, and what a person can see and do
// there: screenshots (grim), a pointer (the tests' own virtual pointer),
// keys (wtype), an ordinary terminal (foot) that notes what it is typed.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/surface.h"
#include "driver/driver.h"
#include "line_helper.h"
#include "patience.h"
#include "process.h"
#include "sway.h"

namespace wayland_test {

using namespace std::chrono_literals;
using voltrim_test::LineHelper;
using voltrim_test::Process;

// What the virtual device shows of a window of the program (where and what).
struct Seen {
    plat::Rect rect;
    plat::Surface pixels;
};

// The output's size in its layout.
constexpr int kWidth = 640, kHeight = 480;
// Where the gauge sits on the output: 4 pixels inside its top-right corner.
const plat::Rect kGaugeRect{kWidth - 50, 4, kWidth - 4, 28};

class WaylandDesktop : public testing::Test {
protected:
    static constexpr double kPatience = 20;

    void SetUp() override;
    void TearDown() override;
    // The output's scale, as sway takes it; before SetUp.
    void set_output_scale(std::string scale) { scale_ = std::move(scale); }
    void set_outputs(int outputs) { outputs_ = outputs; }

    std::unique_ptr<Process> launch(const std::string &path, std::vector<std::string> env = {});
    std::unique_ptr<Process> gauge(std::vector<std::string> env = {});
    std::unique_ptr<Process> indicator(const std::string &readings);
    // The Wayland driver itself on this sway, with a window where the gauge
    // goes made and shown on it; nullptr, with a failure, when it cannot be.
    std::unique_ptr<plat::Driver> driver_with_gauge(plat::NativeId &gauge);
    // What a program started by launch() wrote on stderr so far.
    std::string stderr_of(const Process &p);
    std::string trace(int mv, int ac, int flag, int temperature);
    // The gauge's window as the virtual device shows it with that reading,
    // each pixel a block of `scale`.
    plat::Surface gauge_showing(int mv, int ac, int flag, int temperature, int scale = 1);
    // The stand-in indicator as the virtual device shows it with that
    // reading (its window, 46 x 24 in the gauge's place).
    plat::Surface indicator_showing(const std::string &readings);
    // What `program` shows in the gauge's place (46 x 24) on the virtual
    // device, with that power setting (NAME=VALUE).
    plat::Surface headless_corner(const std::string &program, const std::string &power);
    // The tap menu the virtual device opens for a tap there, and the Status
    // box it opens from it, on a screen of this output's size.
    Seen menu_at(plat::Point tap);
    // The centre of that item of the menu opened by a tap there.
    plat::Point item_at(plat::Point tap, const std::u16string &text);
    Seen status_box_after(plat::Point tap, int mv, int ac, int flag, int temperature);

    // The output's pixels in that area of its layout (device pixels).
    plat::Surface shot(const plat::Rect &area);
    // Waits until the area shows `want`.
    testing::AssertionResult shows(const plat::Rect &area, const plat::Surface &want, const std::string &what);

    void click(plat::Point at);
    void type(const std::string &text);
    void key(const std::string &name);
    // An ordinary terminal, focused, that writes what it is typed to a
    // file; `fullscreen` as sway does it. False (and a failure) when it
    // did not come up.
    bool start_terminal(bool fullscreen = false);
    std::string typed();

    template <typename F>
    bool eventually(F &&f, double seconds = kPatience) {
        return voltrim_test::eventually(f, seconds, [this] { pause(0.01); });
    }
    template <typename F>
    testing::AssertionResult wait_until(F &&f, const std::string &what, double seconds = kPatience) {
        return voltrim_test::wait_until(f, what, seconds, [this] { pause(0.01); });
    }
    // `f` holds all the while `seconds` pass.
    template <typename F>
    bool stays(F &&f, double seconds) {
        return voltrim_test::stays(f, seconds, [this] { pause(0.01); });
    }
    void pause(double seconds);
    std::string save(const std::string &name, const plat::Surface &pixels);

    std::string scale_ = "1";
    int outputs_ = 1;
    std::unique_ptr<voltrim_test::Sway> sway_;
    std::unique_ptr<LineHelper> pointer_;
    std::unique_ptr<Process> keyboard_, terminal_;
    std::string dir_;
    std::map<pid_t, std::string> stderr_paths_;
};

}  // namespace wayland_test
