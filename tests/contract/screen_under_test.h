// A display with a driver on it, and a person's view of that display: what
// the seam-contract cases need of each driver, and nothing more.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace contract {

using plat::Event;
using plat::NativeId;
using plat::Point;
using plat::Rect;

class ScreenUnderTest {
public:
    virtual ~ScreenUnderTest() = default;

    virtual plat::Driver &driver() = 0;
    // Why the cases cannot run here (a missing server or tool), or "".
    virtual std::string unavailable() { return ""; }

    // What a person sees. Windows are named by what the driver calls them,
    // or by what another_program() returned.
    virtual bool visible(uint64_t window) = 0;
    virtual Rect rect(uint64_t window) = 0;
    virtual bool above(uint64_t upper, uint64_t lower) = 0;

    // A shown top-level window of another program on the same display.
    virtual uint64_t another_program(const std::string &class_name, const std::string &title, const Rect &rect) = 0;
    // A person's tap (pen or button 1) at a screen position; false when
    // this display cannot play one.
    virtual bool tap(Point screen) = 0;
    // Until the driver has seen everything the display did.
    virtual void settle() = 0;

    // The events the driver reports until it has been quiet a while.
    std::vector<Event> events();
};

std::unique_ptr<ScreenUnderTest> headless_screen();
std::unique_ptr<ScreenUnderTest> x11_screen();         // on a private Xvfb; only in builds with X11
std::unique_ptr<ScreenUnderTest> x11_scaled_screen();  // the same, each program pixel 2 x 2
std::unique_ptr<ScreenUnderTest> wayland_screen();     // under a headless sway; only in builds with Wayland

}  // namespace contract
