// A private X server with the gauge and the stand-in indicator on it, and
// what a person can see and do there: windows, their pixels, clicks, keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/surface.h"
#include "menu/menu_state.h"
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

    void SetUp() override;
    void TearDown() override;
    // Looks at and acts on that display from now on (SetUp attaches its Xvfb).
    void attach(const std::string &display);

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
    std::optional<Window> find(const std::string &cls, double seconds = 5, bool must_be_mapped = true);
    std::optional<Window> find_named(const std::string &name, double seconds = 5);
    bool mapped(Window w);
    Geometry geometry(Window w);
    std::string name(Window w);
    // Nothing mapped above it overlaps it.
    bool on_top(Window w);
    plat::Surface pixels(Window w);
    // Waits until `f` holds, up to `seconds`.
    template <typename F>
    bool eventually(F &&f, double seconds = 5) {
        for (int i = 0; i < seconds * 100; ++i) {
            if (f()) return true;
            pause(0.01);
        }
        return f();
    }
    void pause(double seconds);

    void click(int x, int y);
    void key(const std::string &name);

    std::string save(const std::string &name, const plat::Surface &pixels);

    std::unique_ptr<voltrim_test::Xvfb> server_;
    std::string display_name_;
    Display *display_ = nullptr;
    std::string dir_;
};

}  // namespace desktop_test
