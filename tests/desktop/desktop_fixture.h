// A private X server with the gauge and the stand-in indicator on it, and
// what a person can see and do there: windows, their pixels, clicks, keys.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/surface.h"
#include "menu/menu_state.h"
#include "patience.h"
#include "process.h"
#include "x11/xlib.h"
#include "xvfb.h"

namespace desktop_test {

using namespace std::chrono_literals;
using voltrim_test::Process;

struct Geometry {
    int x, y, width, height;
    friend bool operator==(const Geometry &, const Geometry &) = default;
};

// Where the tap menu's items lie when it opens at `tap` on a screen of that
// size: the layer lays it out the same way on every driver, so the virtual
// device can tell.
std::vector<plat::MenuItemView> menu_items_at(plat::Point tap, int width, int height);
plat::Point centre_of(const plat::MenuItemView &item);

class Desktop : public testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 480;
    // How long a state a test waits for may take to come about: the whole
    // suite runs in parallel, each case with a server of its own.
    static constexpr double kPatience = 20;

    void SetUp() override;
    void TearDown() override;
    // Looks at and acts on that display from now on (SetUp attaches its Xvfb).
    void attach(const std::string &display);

    // A window manager on this display (openbox, fluxbox, icewm, xfwm4, i3
    // or awesome), then xcompmgr compositing over it: each waits
    // until it has taken the screen, and skips the test when it is not
    // installed.
    void start_window_manager(const std::string &name = "openbox");
    void start_compositor();

    // Starts a program on this display; `env` adds NAME=VALUE settings.
    std::unique_ptr<voltrim_test::Process> launch(const std::string &path, std::vector<std::string> env = {});
    std::unique_ptr<voltrim_test::Process> gauge(std::vector<std::string> env = {});
    std::unique_ptr<voltrim_test::Process> indicator();
    // A trace file holding one reading from the start.
    std::string trace(int mv, int ac, int flag, int temperature);
    // The screen of the virtual device after the same program ran on it with
    // the same trace for two seconds; nothing (after a failure) when it did not.
    std::optional<plat::Surface> virtual_screen(const std::string &readings, int width, int height);

    // The first top-level window of that class, waiting up to `seconds` for it.
    std::optional<Window> find(const std::string &cls, double seconds = kPatience, bool must_be_mapped = true);
    std::optional<Window> find_named(const std::string &name, double seconds = kPatience);
    bool mapped(Window w);
    Geometry geometry(Window w);
    std::string name(Window w);
    // Nothing mapped above it overlaps it.
    bool on_top(Window w);
    // Where the window lies on the root, inside a frame or not.
    Geometry on_root(Window w);
    // Whom the keys go to: a window, or PointerRoot or None.
    Window focus();
    plat::Surface pixels(Window w);
    // Waits until `f` holds, up to `seconds`.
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

    // Another client holds the pointer, or the keyboard, grabbed.
    bool pointer_grabbed();
    bool keyboard_grabbed();
    // Clicks there and waits for the tap menu to be up: mapped, and holding
    // the pointer and the keyboard, so that the next click or key is its.
    std::optional<Window> open_menu(int x, int y);

    // The gauge's window as the virtual device shows it once the battery
    // read that, each pixel a block of `scale` (a program of its own: the
    // program's state is the process's).
    plat::Surface gauge_showing(int mv, int ac, int flag, int temperature, int scale = 1);
    // Waits until the window shows `want` pixel for pixel.
    testing::AssertionResult shows(Window w, const plat::Surface &want, const std::string &what);
    void pause(double seconds);

    void click(int x, int y);
    void key(const std::string &name);

    std::string save(const std::string &name, const plat::Surface &pixels);

    std::unique_ptr<voltrim_test::Xvfb> server_;
    std::unique_ptr<voltrim_test::Process> window_manager_, compositor_;  // end before the server
    std::string display_name_;
    Display *display_ = nullptr;
    std::string dir_;

private:
    // The server's time, as a property change on a window of ours tells.
    Time server_time();
    Window clock_ = 0;
};

}  // namespace desktop_test
