// A driver on a private Xvfb, and a second connection to the same display
// that plays "another program" and looks at what a person would see.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x11/x11_driver.h"
#include "x11/xlib.h"
#include "xvfb.h"

namespace voltrim_test {

using plat::Event;
using plat::Millis;
using plat::NativeId;
using plat::Rect;

class X11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static const std::string &display_name() { return server_->display(); }

    // A window of ours, shown and with its first Expose taken.
    NativeId shown_window(const Rect &rect, bool topmost = false, const std::u16string &title = u"Voltrim");
    // The next event of `kind`, skipping others; nothing within `within` ms.
    std::optional<Event> wait_for(Event::Kind kind, Millis within = 3000);
    // Lets the driver handle everything queued until it is quiet.
    void settle();
    // Returns when the server has done all the driver sent: a question
    // about a window is a round trip on the driver's own connection.
    void sync_driver() { driver_->foreign_exists(0); }

    // Another program's top-level window on the peer connection.
    Window peer_window(const Rect &rect, const char *class_name, const char *title, bool mapped = true,
                       bool override_redirect = false);
    std::vector<Window> stack() const;  // the root's children, bottom to top
    bool above(Window upper, Window lower) const;
    int map_state(Window w) const;
    int xdotool(const std::vector<std::string> &args) const;
    // Xvfb cannot resize its screen, so the root's ConfigureNotify that a
    // resize brings is sent by hand.
    void send_root_resize(int width, int height);
    void click_at(int x, int y, int button = 1);
    // A click at `screen` comes as a down and an up on `window` at `pos`.
    void expect_tap(plat::Point screen, NativeId window, plat::Point pos);
    // What the screen shows of the window, as 0x00RRGGBB.
    plat::Surface read_back(NativeId id, int width, int height) const;
    // Pixels that differ from their neighbours and from one `salt` to another.
    static plat::Surface pattern(int width, int height, plat::Pixel salt);
    static void expect_equal(const plat::Surface &got, const plat::Surface &want, const Rect &area);

    static std::unique_ptr<Xvfb> server_;
    static std::string server_error_;
    std::unique_ptr<plat::Driver> driver_;
    Display *peer_ = nullptr;
};

}  // namespace voltrim_test
