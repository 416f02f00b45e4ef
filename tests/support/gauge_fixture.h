// The gauge running on a fresh virtual device, with what a person could see
// and what reached its window procedure.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "gauge_view.h"
#include "harness/session.h"

namespace gauge_test {

class Recorder final : public plat::Observer {
public:
    void dispatching(const MSG &msg) override { messages.push_back(msg); }
    void menu_opened(const std::vector<std::u16string> &items) override { menus.push_back(items); }
    void box_opened(const std::u16string &caption, const std::u16string &text) override {
        boxes.push_back({caption, text});
    }
    int count(UINT message) const;

    struct Box {
        std::u16string caption;
        std::u16string text;
    };
    std::vector<MSG> messages;
    std::vector<std::vector<std::u16string>> menus;
    std::vector<Box> boxes;
};

// The lowest voltage whose charge is `percent` on the curve the README draws.
uint32_t volts_for(int percent);

struct Gauge {
    explicit Gauge(const plat::headless::DeviceOptions &options = {});

    void start() { session.start(); }
    // The battery reads this from now on.
    void battery(uint32_t mv, uint8_t ac = 0, uint8_t flag = 0, int32_t temperature = 250);
    // Seconds of virtual time pass.
    void wait(double seconds) { session.advance(static_cast<plat::Millis>(seconds * 1000)); }

    plat::headless::Device &device() { return session.device(); }
    const plat::headless::ScreenWindow *window();        // the gauge as the device shows it
    const plat::headless::ScreenWindow *indicator();     // the shell's own indicator
    bool on_top(const plat::headless::ScreenWindow *w);  // nothing visible above it overlaps it
    // The 42 x 20 pixels of the gauge's client area, as presented.
    plat::Surface client();
    // What a person reads off the gauge: the percentage its digits show
    // (-1 for none), the fill's length and colour, the plug.
    sim::GaugeLook look();
    int shown() { return look().shown; }
    int bar() { return look().bar; }
    plat::Pixel fill_colour() { return look().fill; }
    bool plug() { return look().plug; }
    // The gauge has ended with code 0, and the shell's indicator is visible
    // and on top again.
    testing::AssertionResult ended_and_gave_the_indicator_back();
    // The gauge's screen centre, where a person taps it.
    plat::Point centre();

    // Writes a picture for a person to look at when a test fails.
    std::string save(const std::string &name, const plat::Surface &pixels, int scale = 8);

    Recorder log;  // before the session: it outlives the program
    plat::headless::Session session;
};

}  // namespace gauge_test
