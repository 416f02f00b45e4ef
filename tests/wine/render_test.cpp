// The gauge built for Windows and drawn by the desktop system (Wine), next
// to the same program drawn by our layer on the virtual device, from the
// same readings. Only the known difference of the null-pen fill may show.
#include "gauge_picture.h"
#include "wine_fixture.h"

namespace voltrim_wine {
namespace {

struct GaugeState {
    const char *name;
    const char *reading;  // seconds,voltage_mv,ac,flag,temperature
    int bar;              // the fill's length in columns at that charge
    plat::Pixel brush;    // its colour, 0xRRGGBB
};

void PrintTo(const GaugeState &s, std::ostream *os) { *os << s.name; }

class SameGauge : public WineDesktop, public ::testing::WithParamInterface<GaugeState> {};

TEST_P(SameGauge, AsOurLayerDrawsIt) {
    const GaugeState &state = GetParam();
    const std::string trace = start_gauge(state.reading);
    ASSERT_TRUE(gauge_);

    std::string error;
    const auto ours = headless_client(trace, kScreen, dir_, error);
    ASSERT_TRUE(ours) << error;

    // The desktop system gives a bare popup no edge: its client area is the
    // whole window, and the painter draws into its top-left 42 x 20.
    const plat::Rect where = gauge_rect(kScreen.width);
    plat::Surface window, theirs;
    std::vector<plat::Point> wrong{{-1, -1}};
    // Until the first tick has drawn the reading (the start picture differs
    // from every state here).
    const bool same = eventually([&] {
        if (!screen_->window_at(where)) return false;
        window = screen_->capture(where);
        theirs = plat::Surface(kClientSize.width, kClientSize.height);
        for (int y = 0; y < kClientSize.height; ++y)
            for (int x = 0; x < kClientSize.width; ++x) theirs.at(x, y) = window.at(x, y);
        wrong = unexplained(*ours, theirs, state.bar, state.brush);
        return wrong.empty();
    });
    EXPECT_TRUE(same) << (window.width() ? describe(wrong, *ours, theirs) : "no window at the gauge's place")
                      << "; pictures: " << save(*ours, dir_, "ours") << " " << save(window, dir_, "wine-window");

    // Beyond the painted area the erase leaves the class brush's white.
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (x >= kClientSize.width || y >= kClientSize.height) {
                ASSERT_EQ(window.at(x, y), plat::kWhite) << "at (" << x << "," << y << ")";
            }
}

INSTANTIATE_TEST_SUITE_P(Readings, SameGauge,
                         ::testing::Values(GaugeState{"half_on_battery", "0,3850,0,1,315", 12, 0x66CCFF},
                                           GaugeState{"full_and_charging", "0,4150,1,9,300", 25, 0x00FF00},
                                           GaugeState{"amber_on_mains", "0,3600,1,8,250", 5, 0xFFCC00},
                                           // One column: the desktop system's fill is empty.
                                           GaugeState{"low_on_battery", "0,3300,0,2,250", 1, 0xFF0000},
                                           // No fill at all: the pictures must be the same.
                                           GaugeState{"empty_on_mains", "0,3200,1,0,250", 0, 0xFF0000}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace voltrim_wine
