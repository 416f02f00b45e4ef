// The gauge on a HiDPI screen: every pixel of the program a block of the
// screen's, clicks divided back, the layer's own text drawn sharp, and the
// scale taken from VOLTRIM_SCALE or the desktop's Xft.dpi.

#include <fstream>

#include "desktop_fixture.h"
#include "gauge_fixture.h"
#include "menu/menu_state.h"

using namespace desktop_test;

namespace {

constexpr int kScale = 2;
// The desktop's 640 x 480 screen as the program sees it at that scale.
constexpr int kProgramWidth = 320, kProgramHeight = 240;

Geometry on_screen(const plat::Rect &program, int scale = kScale) {
    return {program.left * scale, program.top * scale, program.width() * scale, program.height() * scale};
}

// The same program on the virtual device with the program's screen, tapped
// where the desktop's click lands in program pixels.
struct VirtualMenu {
    plat::MenuView menu;
    plat::Surface screen;
    std::optional<plat::BoxView> status;  // once Status... was tapped
};

VirtualMenu virtual_menu(plat::Point tap) {
    gauge_test::Gauge g({{kProgramWidth, kProgramHeight}, true});
    g.battery(3987, 0, 1, 315);
    g.start();
    g.wait(1.5);
    g.session.tap(tap);
    VirtualMenu out;
    const auto menu = plat::open_menu(g.session.context());
    EXPECT_TRUE(menu);
    if (!menu) return out;
    out.menu = *menu;
    out.screen = g.device().screenshot();
    for (const auto &item : menu->items)
        if (item.text == u"Status...")
            g.session.tap({(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2});
    out.status = plat::open_box(g.session.context());
    return out;
}

class ScaledDesktop : public Desktop {
protected:
    static_assert(kWidth == kProgramWidth * kScale && kHeight == kProgramHeight * kScale);

    std::unique_ptr<Process> scaled_gauge(const std::string &scale) {
        return gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315), "VOLTRIM_SCALE=" + scale});
    }
    // Loads X resources on the test's server, as a desktop's session does.
    void resources(const std::string &text) {
        const std::string file = dir_ + "/Xresources";
        std::ofstream(file) << text << "\n";
        ASSERT_EQ(voltrim_test::run_on_display(display_name_, {"xrdb", "-nocpp", "-merge", file}), 0);
    }
};

}  // namespace

TEST_F(ScaledDesktop, GaugeIsTwiceTheSizeAndShowsTheVirtualDevicesPixelsAsBlocks) {
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 1, 9, 315), "VOLTRIM_SCALE=2"});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_EQ(geometry(*w), (Geometry{kWidth - 2 * 50, 2 * 4, 92, 48}));
    EXPECT_TRUE(shows(*w, gauge_showing(3987, 1, 9, 315, kScale), "the virtual device's gauge as blocks"));
    const plat::Surface desktop = pixels(*w);
    save("desktop-gauge-scaled", desktop);
    EXPECT_EQ(desktop.at(2 * (2 + 39), 2 * (2 + 3)), 0x00FF00u);  // green: high and charging
}

// The scaled gauge with its menu open, and what the virtual device shows
// for the same tap in program pixels.
class ScaledMenu : public ScaledDesktop {
protected:
    void SetUp() override {
        ScaledDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gauge_ = scaled_gauge("2");
        auto w = find("Voltrim");
        ASSERT_TRUE(w);
        ASSERT_TRUE(shows(*w, gauge_showing(3987, 0, 1, 315, kScale), "the first reading"));
        want_ = virtual_menu({click_.x / kScale, click_.y / kScale});
        ASSERT_FALSE(want_.menu.items.empty());
        menu_ = open_menu(click_.x, click_.y);
        ASSERT_TRUE(menu_);
    }

    const plat::Point click_{kWidth - 20, 32};
    std::unique_ptr<Process> gauge_;
    VirtualMenu want_;
    std::optional<Window> menu_;
};

TEST_F(ScaledMenu, OpensAtTheClickTwiceTheSizeWithTextDrawnSharp) {
    const Geometry got = geometry(*menu_);
    EXPECT_EQ(got, on_screen(want_.menu.rect));
    EXPECT_EQ(got.x + got.width, click_.x);
    EXPECT_EQ(got.y, click_.y);
    const plat::Surface shown = pixels(*menu_);
    save("desktop-menu-scaled", shown);
    ASSERT_EQ(shown.width(), 2 * want_.menu.rect.width());

    // Frame and margins are the unscaled menu's pixels as blocks; inside the
    // items the glyphs are drawn afresh, so there they are not blocks.
    const plat::Rect &at = want_.menu.rect;
    auto in_item = [&](int x, int y) {
        const plat::Point p{at.left + x / kScale, at.top + y / kScale};
        for (const auto &item : want_.menu.items)
            if (item.rect.contains(p)) return true;
        return false;
    };
    int frame_differences = 0, text_differences = 0, fine_blocks = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool differs = shown.at(x, y) != want_.screen.at(at.left + x / kScale, at.top + y / kScale);
            (in_item(x, y) ? text_differences : frame_differences) += differs;
            if (x % 2 == 0 && y % 2 == 0 && x + 1 < shown.width() && y + 1 < shown.height()) {
                const plat::Pixel p = shown.at(x, y);
                fine_blocks += p != shown.at(x + 1, y) || p != shown.at(x, y + 1) || p != shown.at(x + 1, y + 1);
            }
        }
    EXPECT_EQ(frame_differences, 0);
    EXPECT_GT(text_differences, 0) << "the text is the unscaled menu's, enlarged";
    EXPECT_GT(fine_blocks, 50) << "the text is drawn in blocks";
}

TEST_F(ScaledMenu, StatusBoxIsTwiceTheSizeInTheMiddleAndEnterClosesIt) {
    ASSERT_TRUE(want_.status);
    for (const auto &item : want_.menu.items)
        if (item.text == u"Status...")
            click(item.rect.left + item.rect.right, item.rect.top + item.rect.bottom);  // its centre, scaled
    auto box = find_named("Bttery Status");
    ASSERT_TRUE(box);
    EXPECT_EQ(geometry(*box), on_screen(want_.status->rect));
    save("desktop-status-scaled", pixels(*box));
    key("Return");
    EXPECT_TRUE(eventually([&] { return !find_named("Bttery Status", 0); }));
    EXPECT_TRUE(gauge_->running());
}

struct ScaleChoice {
    const char *what;
    const char *resources;  // loaded with xrdb before the gauge starts, or none
    const char *setting;    // VOLTRIM_SCALE, or unset
    int scale;
};
void PrintTo(const ScaleChoice &c, std::ostream *os) { *os << c.what; }

class ScaleChoices : public ScaledDesktop, public testing::WithParamInterface<ScaleChoice> {};

TEST_P(ScaleChoices, SizeAndPlaceTheGauge) {
    const ScaleChoice &c = GetParam();
    if (c.resources) {
        ASSERT_NO_FATAL_FAILURE(resources(c.resources));
    }
    std::vector<std::string> env{"VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)};
    if (c.setting) env.push_back(std::string("VOLTRIM_SCALE=") + c.setting);
    auto g = gauge(env);
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    const int n = c.scale;
    EXPECT_EQ(geometry(*w), (Geometry{(kWidth / n - 50) * n, 4 * n, 46 * n, 24 * n}));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScaleChoices,
                         testing::Values(ScaleChoice{"auto_from_xft_dpi_192", "Xft.dpi: 192", nullptr, 2},
                                         ScaleChoice{"auto_said_outright", "Xft.dpi: 192", "auto", 2},
                                         ScaleChoice{"one_turns_it_off", "Xft.dpi: 192", "1", 1},
                                         ScaleChoice{"three_on_an_ordinary_screen", nullptr, "3", 3}),
                         [](const auto &info) { return std::string(info.param.what); });

class BadScale : public Desktop, public testing::WithParamInterface<const char *> {};

TEST_P(BadScale, StopsTheGaugeNamingTheSetting) {
    const std::string value = GetParam();
    const auto o = voltrim_test::run({VOLTRIM_GAUGE},
                                     {"DISPLAY=" + display_name_, "VOLTRIM_DRIVER=x11", "VOLTRIM_SCALE=" + value,
                                      "VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)},
                                     dir_, 30s);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("VOLTRIM_SCALE=" + value + ": expected auto or a whole number from 1 to 16"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(find("Voltrim", 0.5, false)) << "a window came up";
}

INSTANTIATE_TEST_SUITE_P(Desktop, BadScale, testing::Values("0", "17", "two", "2x", "-2", "1.5", "Auto"));
