#include "gauge_fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "../../charge/curve.h"
#include "gdi/dib.h"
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

const plat::headless::ScreenWindow *Gauge::indicator() { return device().find(plat::headless::kIndicatorClass, nullptr); }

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
    if (const auto *w = window()) plat::blit(out, {0, 0}, out.bounds(), w->pixels, {2, 2, 44, 22}, 0, 0xFFFFFF);
    return out;
}

namespace {

const plat::Surface &digit_strip() {
    static const plat::Surface strip = [] {
        const auto *r = plat::find_resource(plat::program_resources(), u"NUM", u"BITMAP");
        return r ? plat::decode_dib(r->data).value_or(plat::Surface()) : plat::Surface();
    }();
    return strip;
}

// Black where the digits of `percent` are black, in client coordinates.
bool glyph_black(int percent, int x, int y) {
    const plat::Surface &num = digit_strip();
    if (y < 5 || y >= 16 || num.width() == 0) return false;
    int column;
    if (percent == 100) {
        if (x < 16 || x >= 40) return false;
        column = 77 + (x - 16);
    } else {
        const int cell = (x - 16) / 8, offset = (x - 16) % 8;
        if (x < 16 || cell > 2 || offset >= 7) return false;
        const int glyph = cell == 0 ? percent / 10 : cell == 1 ? percent % 10 : 10;
        column = glyph * 7 + offset;
    }
    return num.at(column, y - 5) == plat::kBlack;
}

}  // namespace

uint32_t volts_for(int percent) {
    for (int mv = 3000; mv <= 4200; ++mv)
        if (VolToPer(mv) == percent) return static_cast<uint32_t>(mv);
    ADD_FAILURE() << "no voltage reads " << percent << "%";
    return 0;
}

int Gauge::shown() {
    const plat::Surface c = client();
    for (int percent = 0; percent <= 100; ++percent) {
        bool same = true;
        for (int y = 5; y < 16 && same; ++y)
            for (int x = 16; x < 40 && same; ++x) same = (c.at(x, y) == plat::kBlack) == glyph_black(percent, x, y);
        if (same) return percent;
    }
    return -1;
}

int Gauge::bar() {
    const plat::Surface c = client();
    int n = 0;
    while (n < 25 && c.at(39 - n, 3) != plat::kWhite) ++n;
    return n;
}

plat::Pixel Gauge::fill_colour() { return client().at(39, 3); }

bool Gauge::plug() {
    const plat::Surface c = client();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            if (c.at(x, y) != plat::kWhite) return true;
    return false;
}

testing::AssertionResult Gauge::ended_and_gave_the_indicator_back() {
    if (session.running()) return testing::AssertionFailure() << "the gauge is still running";
    if (session.exit_code() != 0) return testing::AssertionFailure() << "exit code " << session.exit_code();
    const auto *ind = indicator();
    if (!ind) return testing::AssertionFailure() << "no indicator";
    if (!ind->visible || !ind->topmost || !on_top(ind))
        return testing::AssertionFailure() << "indicator visible " << ind->visible << ", top-most " << ind->topmost
                                           << ", on top " << on_top(ind);
    return testing::AssertionSuccess();
}

plat::Point Gauge::centre() {
    const auto *w = window();
    return w ? plat::Point{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2} : plat::Point{};
}

std::string Gauge::save(const std::string &name, const plat::Surface &pixels, int scale) {
    std::filesystem::create_directories(VOLTRIM_TEST_ARTIFACTS);
    const std::string path = std::string(VOLTRIM_TEST_ARTIFACTS) + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(plat::write_png(path, pixels, pixels.bounds(), scale, error)) << error;
    return path;
}

}  // namespace gauge_test
