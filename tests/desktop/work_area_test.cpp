// The gauge on a desktop with a panel at the top, under each window
// manager: it sits 4 pixels inside the corner the panel leaves free and
// covers none of the panel, and follows a panel that comes, grows and goes.

#include <cstdio>

#include "desktop_fixture.h"
#include "moves.h"
#include "panel.h"

using namespace desktop_test;

namespace {

struct AreaCase {
    const char *window_manager;
    int scale;
    const char *area;  // VOLTRIM_AREA, or nullptr
};

std::ostream &operator<<(std::ostream &out, const AreaCase &c) {
    return out << c.window_manager << ", scale " << c.scale << (c.area ? std::string(", ") + c.area : "");
}

bool overlap(const Geometry &a, const Geometry &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class WorkArea : public Desktop, public testing::WithParamInterface<AreaCase> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        start_window_manager(GetParam().window_manager);
    }

    // The gauge's place with the top `top` pixels taken.
    Geometry corner(int top) const {
        const int n = GetParam().scale;
        return {(kWidth / n - 50) * n, top + 4 * n, 46 * n, 24 * n};
    }

    testing::AssertionResult sits_at(Window w, const Geometry &want, const std::string &when) {
        Geometry seen{};
        if (eventually([&] { return (seen = geometry(w)) == want; })) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << when << ": the gauge is at " << seen.x << "," << seen.y << " " << seen.width << "x" << seen.height
               << ", not at " << want.x << "," << want.y;
    }
};

TEST_P(WorkArea, KeepsBelowAPanelThatComesGrowsAndGoes) {
    const AreaCase &c = GetParam();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<std::string> env{"VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250),
                                 "VOLTRIM_SCALE=" + std::to_string(c.scale)};
    if (c.area) env.push_back(std::string("VOLTRIM_AREA=") + c.area);
    auto g = gauge(env);
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    ASSERT_TRUE(sits_at(*w, corner(0), "with no panel"));
    const bool whole = c.area && std::string(c.area) == "monitor";

    for (const int height : {30, 40}) {
        std::optional<Panel> panel;
        panel.emplace(display_name_, kWidth, 30);
        if (height != 30) {
            ASSERT_TRUE(sits_at(*w, corner(whole ? 0 : 30), "below the new panel"));
            panel->resize(height);
        }
        ASSERT_TRUE(sits_at(*w, corner(whole ? 0 : height), "below a panel " + std::to_string(height) + " high"));
        const Geometry bar = on_root(panel->window());
        if (!whole) {
            EXPECT_FALSE(overlap(geometry(*w), bar)) << "over the panel at y " << bar.y << ", " << bar.height;
        }
        EXPECT_TRUE(wait_until([&] { return on_top(*w); }, "the gauge on top"));
        panel.reset();
        ASSERT_TRUE(sits_at(*w, corner(0), "once the panel is gone"));
    }
    EXPECT_TRUE(g->running());
}

INSTANTIATE_TEST_SUITE_P(Desktop, WorkArea,
                         testing::Values(AreaCase{"openbox", 1, nullptr}, AreaCase{"openbox", 2, nullptr},
                                         AreaCase{"openbox", 1, "monitor"}, AreaCase{"fluxbox", 1, nullptr},
                                         AreaCase{"fluxbox", 2, nullptr}, AreaCase{"icewm", 1, nullptr},
                                         AreaCase{"icewm", 2, nullptr}, AreaCase{"xfwm4", 1, nullptr},
                                         AreaCase{"xfwm4", 2, nullptr}, AreaCase{"i3", 1, nullptr},
                                         AreaCase{"i3", 2, nullptr}, AreaCase{"awesome", 1, nullptr},
                                         AreaCase{"awesome", 2, nullptr}));

}  // namespace

TEST_F(Desktop, ABadAreaStopsTheGaugeNamingTheSetting) {
    const auto o = voltrim_test::run({VOLTRIM_GAUGE},
                                     {"DISPLAY=" + display_name_, "VOLTRIM_DRIVER=x11", "VOLTRIM_AREA=panel",
                                      "VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)},
                                     dir_, 30s);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("VOLTRIM_AREA=panel: expected workarea or monitor"), std::string::npos) << o.err;
    EXPECT_FALSE(find("Voltrim", 0.5, false)) << "a window came up";
}

// A panel down the right or the left side, coming and going: the gauge
// goes straight to its corner of the new area, as the server's own events
// show it, and the program's next tick leaves it there.
namespace {

struct SideCase {
    const char *what;
    Panel::Edge edge;
    int x;  // the gauge's place on the root while the panel is there
};

std::ostream &operator<<(std::ostream &out, const SideCase &c) { return out << c.what; }

class SidePanel : public Desktop, public testing::WithParamInterface<SideCase> {
protected:
    void SetUp() override {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        start_window_manager("openbox");
    }
};

}  // namespace

TEST_P(SidePanel, GaugeGoesStraightToTheCornerAndStays) {
    const SideCase &c = GetParam();
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    const int free_x = kWidth - 50;
    ASSERT_TRUE(wait_until([&] { return geometry(*w) == Geometry{free_x, 4, 46, 24}; }, "the gauge in its corner"));
    Moves moves(display_name_, *w);
    std::optional<Panel> panel;
    for (const bool coming : {true, false}) {
        const int from = coming ? free_x : c.x, to = coming ? c.x : free_x;
        moves.forget();
        const auto changed = std::chrono::steady_clock::now();
        if (coming) panel.emplace(display_name_, c.edge, 60, kWidth, kHeight);
        else panel.reset();
        const std::string when = coming ? "as the panel came" : "as the panel went";
        if (from == to) EXPECT_TRUE(wait_until([&] { return geometry(*w).x == to; }, "the gauge at its place " + when));
        else EXPECT_TRUE(moves.heard_at(to, 4, kPatience)) << "the gauge never went to " << to << ",4 " << when;
        // Past the program's next tick, which must find it in place.
        pause(1.5);
        // Raised where it was, then moved once, to its corner.
        const std::string path = moves.path(), a = std::to_string(from) + ",4", b = std::to_string(to) + ",4";
        EXPECT_TRUE(path.empty() || path == a || path == b || path == a + " " + b)
            << when << ": the gauge went through " << path;
        if (from != to) {
            const double ms = moves.ms_to(to, 4, changed);
            RecordProperty(std::string(coming ? "came" : "went") + "_ms", std::to_string(ms));
            std::printf("the gauge in its corner %.1f ms after the panel %s\n", ms, coming ? "came" : "went");
            // At once, not at the program's next tick (up to a second away):
            // a bound a loaded machine keeps to.
            EXPECT_LT(ms, 500) << when;
        }
        if (coming) {
            const Geometry bar = on_root(panel->window());
            EXPECT_FALSE(overlap(geometry(*w), bar)) << "over the panel at x " << bar.x;
        }
    }
    EXPECT_TRUE(g->running());
}

INSTANTIATE_TEST_SUITE_P(Desktop, SidePanel,
                         testing::Values(SideCase{"right", Panel::Edge::Right, 640 - 60 - 50},
                                         SideCase{"left", Panel::Edge::Left, 640 - 50}));
