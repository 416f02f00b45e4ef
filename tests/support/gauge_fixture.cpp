/*
 * Drives the gauge program in a headless session and reads back what it shows. The constructor
 * attaches the recorder and the resources, tests then set battery readings, and the helpers look
 * up the windows on the virtual device afresh at each call. Window pointers belong to the device,
 * and when the gauge has no window the helpers that need one return an empty result.
 */
#include "gauge_fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "curve_reference.h"
#include "gdi/png.h"
#include "gdi/raster.h"
#include "res/resources.h"

namespace gauge_test {

int Recorder::count(UINT message) const {
    int n = 0;
    for (const MSG &m : messages) n += m.message == message ? 1 : 0;
    return n;
}

Gauge::Gauge(const plat::headless::DeviceOptions &options) : session(options) {
    session.set_observer(&log);
    session.set_resources(plat::program_resources());
}

// The reading is stamped with the session's present time, so it describes the battery from now on,
// not from the start.
void Gauge::battery(uint32_t mv, uint8_t ac, uint8_t flag, int32_t temperature) {
    plat::Reading r;
    r.voltage_mv = mv;
    r.ac = ac;
    r.flag = flag;
    r.temperature = temperature;
    session.battery().set(session.now(), r);
}

const plat::headless::ScreenWindow *Gauge::window() {
    const std::u16string empty;
    return device().find(u"Voltrim", &empty);
}

const plat::headless::ScreenWindow *Gauge::indicator() {
    return device().find(plat::headless::kIndicatorClass, nullptr);
}

// stacking runs from the bottom up: once w is met, each later window that is visible and overlaps
// it means w is covered. Windows elsewhere on the screen do not count. A null w, or one not in the
// list, is not on top.
bool Gauge::on_top(const plat::headless::ScreenWindow *w) {
    if (!w) return false;
    bool above = false;
    for (const auto *each : device().stacking()) {
        if (each == w) above = true;
        else if (above && each->visible && !each->rect.intersected(w->rect).empty()) return false;
    }
    return above;
}

plat::Surface Gauge::client() {
    plat::Surface out(42, 20);
    // The client area lies two pixels inside the window's edge, so columns 2 to 43 and rows 2 to
    // 21 make the 42 by 20 picture. With no window the surface is returned as it was made.
    if (const auto *w = window()) plat::blit(out, {0, 0}, out.bounds(), w->pixels, {2, 2, 44, 22}, 0, 0xFFFFFF);
    return out;
}

// Gives the lowest whole millivolt value that reads as percent, by trying each from 3000 up: 50
// gives 3850. For 0 it is 3000, where the search starts. A percent outside 0 to 100 fails the test
// and returns 0.
uint32_t volts_for(int percent) {
    for (int mv = 3000; mv <= 4200; ++mv)
        if (reference_percent(mv) == percent) return static_cast<uint32_t>(mv);
    ADD_FAILURE() << "no voltage reads " << percent << "%";
    return 0;
}

sim::GaugeLook Gauge::look() {
    // Made once, at the first call, and shared by every later one.
    static const sim::GaugeReader reader(plat::program_resources());
    const auto *w = window();
    return w ? reader.read(w->pixels) : sim::GaugeLook{};
}

// Checks in order that the program ended, that it ended with code 0, and that the indicator is
// visible, top-most and uncovered. The first that fails gives the message.
testing::AssertionResult Gauge::ended_and_gave_the_indicator_back() {
    if (session.running()) return testing::AssertionFailure() << "the gauge is still running";
    if (session.exit_code() != 0) return testing::AssertionFailure() << "exit code " << session.exit_code();
    const auto *ind = indicator();
    if (!ind) return testing::AssertionFailure() << "no indicator";
    if (!ind->visible || !ind->topmost || !on_top(ind))
        return testing::AssertionFailure()
               << "indicator visible " << ind->visible << ", top-most " << ind->topmost << ", on top " << on_top(ind);
    return testing::AssertionSuccess();
}

plat::Point Gauge::centre() {
    const auto *w = window();
    return w ? plat::Point{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2} : plat::Point{};
}

// Makes the folder if needed and replaces a picture of the same name. A failed write is reported
// to the test, but the path is returned all the same.
std::string Gauge::save(const std::string &name, const plat::Surface &pixels, int scale) {
    std::filesystem::create_directories(VOLTRIM_TEST_ARTIFACTS);
    std::string path = std::string(VOLTRIM_TEST_ARTIFACTS) + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(plat::write_png(path, pixels, pixels.bounds(), scale, error)) << error;
    return path;
}

}  // namespace gauge_test
