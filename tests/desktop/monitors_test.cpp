// Two monitors side by side on one screen (Xorg's dummy driver keeps the
// monitors that xrandr sets), the primary one on the left and on the right
// in turn: the gauge, its boxes and menus go by the primary monitor and
// stay on the monitor they open on.

#include <signal.h>
#include <windows.h>

#include <functional>

#include <cstdio>
#include "core/context.h"

#include "desktop_fixture.h"
#include "moves.h"
#include "x11/x11_driver.h"
#include "xorg_dummy.h"

using namespace desktop_test;

namespace {

struct Layout {
    const char *name;
    Geometry primary;
    Geometry other;
    const char *primary_mm = "170x130";  // its physical size
};

std::ostream &operator<<(std::ostream &out, const Layout &l) { return out << l.name; }

const Layout kPrimaryLeft{"primary on the left", {0, 0, 640, 480}, {640, 0, 640, 480}};
const Layout kPrimaryRight{"primary on the right", {640, 0, 640, 480}, {0, 0, 640, 480}};

bool inside(const Geometry &inner, const Geometry &outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// xrandr's geometry of a monitor: 640 pixels in 170 mm, about 96 dpi, unless
// `mm` says otherwise.
std::string monitor_geometry(const Geometry &g, const std::string &mm = "170x130") {
    const size_t x = mm.find('x');
    return std::to_string(g.width) + "/" + mm.substr(0, x) + "x" + std::to_string(g.height) + "/" + mm.substr(x + 1) +
           "+" + std::to_string(g.x) + "+" + std::to_string(g.y);
}

class TwoMonitors : public Desktop {
protected:
    void SetUp() override {
        if (const std::string why = voltrim_test::XorgDummy::unavailable(); !why.empty()) GTEST_SKIP() << why;
        if (!voltrim_test::on_path("xrandr")) GTEST_SKIP() << "xrandr is not installed (x11-xserver-utils)";
        std::string error;
        xorg_ = voltrim_test::XorgDummy::start(2048, 1024, error);
        ASSERT_TRUE(xorg_) << error;
        attach(xorg_->display());
    }

    // The two monitors as the layout says, and the screen their union. The
    // dummy output is off: it would keep a monitor of its own, and the
    // server would hold the pointer inside it.
    void set_monitors(const Layout &l) {
        const int right = std::max(l.primary.x + l.primary.width, l.other.x + l.other.width);
        const int bottom = std::max(l.primary.y + l.primary.height, l.other.y + l.other.height);
        for (const char *name : {"OTHER", "PRIMARY"})
            voltrim_test::run_on_display(display_name_, {"xrandr", "--delmonitor", name});  // fails when there is none
        xrandr({"--output", "DUMMY0", "--off"});
        xrandr({"--fb", std::to_string(right) + "x" + std::to_string(bottom)});
        xrandr({"--setmonitor", "OTHER", monitor_geometry(l.other), "none"});
        xrandr({"--setmonitor", "*PRIMARY", monitor_geometry(l.primary, l.primary_mm), "none"});
    }

    void xrandr(std::vector<std::string> args) {
        args.insert(args.begin(), "xrandr");
        ASSERT_EQ(voltrim_test::run_on_display(display_name_, args), 0) << args[1] << " " << args[2];
    }

    std::unique_ptr<voltrim_test::XorgDummy> xorg_;
};

class OnTwoMonitors : public TwoMonitors, public testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        TwoMonitors::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        set_monitors(GetParam());
    }
};

}  // namespace

TEST_P(OnTwoMonitors, GaugeSitsAtThePrimaryMonitorsTopRight) {
    const Geometry &p = GetParam().primary;
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_EQ(geometry(*w), (Geometry{p.x + p.width - 50, p.y + 4, 46, 24}));
}

TEST_P(OnTwoMonitors, StatusBoxIsCentredOnThePrimaryMonitor) {
    const Geometry &p = GetParam().primary;
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315)});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    ASSERT_TRUE(shows(*w, gauge_showing(3987, 0, 1, 315), "the first reading"));
    const plat::Point tap{p.width - 20, 16};  // in the program's coordinates: the primary monitor's
    auto menu = open_menu(p.x + tap.x, p.y + tap.y);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(inside(geometry(*menu), p));
    for (const auto &item : menu_items_at(tap, p.width, p.height))
        if (item.text == u"Status...") click(p.x + centre_of(item).x, p.y + centre_of(item).y);
    auto box = find_named("Bttery Status");
    ASSERT_TRUE(box);
    const Geometry b = geometry(*box);
    EXPECT_EQ(b.x, p.x + (p.width - b.width) / 2);
    EXPECT_EQ(b.y, p.y + (p.height - b.height) / 2);
    key("Return");
    EXPECT_TRUE(eventually([&] { return !mapped(*box); }));
}

TEST_P(OnTwoMonitors, AtTwiceTheScaleGaugeMenuAndBoxKeepToThePrimaryMonitor) {
    const Geometry &p = GetParam().primary;
    auto g = gauge({"VOLTRIM_POWER_TRACE=" + trace(3987, 0, 1, 315), "VOLTRIM_SCALE=2"});
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_EQ(geometry(*w), (Geometry{p.x + p.width - 2 * 50, p.y + 2 * 4, 92, 48}));
    ASSERT_TRUE(shows(*w, gauge_showing(3987, 0, 1, 315, 2), "the first reading"));
    // In the program's pixels: half the monitor's.
    const plat::Point tap{p.width / 2 - 10, 16};
    auto menu = open_menu(p.x + 2 * tap.x, p.y + 2 * tap.y);
    ASSERT_TRUE(menu);
    const Geometry m = geometry(*menu);
    EXPECT_TRUE(inside(m, p));
    EXPECT_EQ(m.x + m.width, p.x + 2 * tap.x);
    for (const auto &item : menu_items_at(tap, p.width / 2, p.height / 2))
        if (item.text == u"Status...") click(p.x + 2 * centre_of(item).x, p.y + 2 * centre_of(item).y);
    auto box = find_named("Bttery Status");
    ASSERT_TRUE(box);
    const Geometry b = geometry(*box);
    EXPECT_EQ(b.x, p.x + 2 * ((p.width / 2 - b.width / 2) / 2));
    EXPECT_EQ(b.y, p.y + 2 * ((p.height / 2 - b.height / 2) / 2));
    key("Return");
    EXPECT_TRUE(eventually([&] { return !mapped(*box); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, OnTwoMonitors, testing::Values(kPrimaryLeft, kPrimaryRight));

// Without Xft.dpi the scale follows the primary monitor's own size, not the
// other's nor the screen's.
struct DenseCase {
    Layout layout;
    int scale;
};
std::ostream &operator<<(std::ostream &out, const DenseCase &c) { return out << c.layout.name; }

class DenseMonitor : public TwoMonitors, public testing::WithParamInterface<DenseCase> {};

TEST_P(DenseMonitor, SetsTheScale) {
    set_monitors(GetParam().layout);
    const Geometry &p = GetParam().layout.primary;
    const int n = GetParam().scale;
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    EXPECT_EQ(geometry(*w), (Geometry{p.x + p.width - 50 * n, p.y + 4 * n, 46 * n, 24 * n}));
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DenseMonitor,
    testing::Values(DenseCase{{"a primary of 203 dpi", {640, 0, 640, 480}, {0, 0, 640, 480}, "80x60"}, 2},
                    DenseCase{{"a primary of 96 dpi", {640, 0, 640, 480}, {0, 0, 640, 480}, "170x130"}, 1}));

TEST_F(TwoMonitors, GaugeFollowsThePrimaryMonitorWhenItMovesOrChangesSize) {
    set_monitors(kPrimaryLeft);
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    ASSERT_EQ(geometry(*w), (Geometry{640 - 50, 4, 46, 24}));
    set_monitors(kPrimaryRight);
    EXPECT_TRUE(eventually([&] { return geometry(*w) == Geometry{1280 - 50, 4, 46, 24}; }));
    // A wider primary monitor below the other one's top.
    set_monitors({"wider", {640, 100, 800, 600}, {0, 0, 640, 480}});
    EXPECT_TRUE(eventually([&] { return geometry(*w) == Geometry{1440 - 50, 104, 46, 24}; }));
    EXPECT_TRUE(on_top(*w));
}

// The primary monitor changed in one step, to a wider one on the right and
// back, under a window manager: the gauge goes straight to the new corner,
// as the server's own events show it, and the program's next tick leaves it
// there.
TEST_F(TwoMonitors, GaugeGoesStraightToTheNewPrimaryMonitorsCorner) {
    const Geometry left{0, 0, 640, 480}, right{640, 0, 800, 600};
    set_monitors({"primary on the left", left, right});
    start_window_manager("openbox");
    if (IsSkipped() || HasFatalFailure()) return;
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    ASSERT_TRUE(wait_until([&] { return geometry(*w) == Geometry{590, 4, 46, 24}; }, "the gauge in its corner"));
    Moves moves(display_name_, *w);
    struct Step {
        const char *monitor;
        Geometry primary;
        int from, to;
    };
    // A monitor set anew as primary takes the mark from the one that had
    // it, in one request (xrandr will not set an existing one again).
    for (const Step &s : {Step{"RIGHT", right, 590, 1390}, Step{"LEFT", left, 1390, 590}}) {
        moves.forget();
        const auto changed = std::chrono::steady_clock::now();
        xrandr({"--setmonitor", std::string("*") + s.monitor, monitor_geometry(s.primary), "none"});
        EXPECT_TRUE(moves.heard_at(s.to, 4, kPatience)) << "the gauge never went to " << s.to << ",4";
        pause(1.5);  // past the program's next tick
        const std::string path = moves.path(), a = std::to_string(s.from) + ",4", b = std::to_string(s.to) + ",4";
        EXPECT_TRUE(path == b || path == a + " " + b) << "the gauge went through " << path;
        const double ms = moves.ms_to(s.to, 4, changed);
        std::printf("the gauge in the new corner %.1f ms after xrandr started\n", ms);
        EXPECT_LT(ms, 500) << "not at once";
        EXPECT_TRUE(on_top(*w));
    }
}

// The screen changes under an open menu: the gauge follows at its next tick
// and still answers, and ends cleanly.
TEST_F(TwoMonitors, ScreenChangeWhileTheMenuIsOpen) {
    set_monitors(kPrimaryLeft);
    auto g = gauge();
    auto w = find("Voltrim");
    ASSERT_TRUE(w);
    ASSERT_TRUE(shows(*w, gauge_showing(3850, 0, 1, 250), "the first reading"));
    auto menu = open_menu(640 - 20, 16);
    ASSERT_TRUE(menu);
    set_monitors(kPrimaryRight);
    EXPECT_TRUE(eventually([&] { return geometry(*w) == Geometry{1280 - 50, 4, 46, 24}; }));
    ASSERT_TRUE(g->running());
    key("Escape");
    EXPECT_TRUE(eventually([&] { return !mapped(*menu); }));
    click(1280 - 20, 16);
    EXPECT_TRUE(find("#32768")) << "the gauge no longer opens its menu";
    g->signal(SIGTERM);
    EXPECT_EQ(g->wait(10s), 0);
}

// Menus opened by a program of the test's own on the layer, at points near
// the seam and the bottom edge: each stays on the monitor of its point,
// shifted to its edge.
namespace {

struct MenuCase {
    Layout layout;
    int x, y;  // on the root window
    UINT flags;
    const char *edge;  // the monitor edge the menu must end at
    int scale = 1;     // of the layer; x and y lie on its pixels' corners
};

std::ostream &operator<<(std::ostream &out, const MenuCase &c) {
    return out << c.layout.name << ", at " << c.x << "," << c.y << ", ends at the " << c.edge << " edge, scale "
               << c.scale;
}

// The menu's own modal loop runs this, then the menu is closed.
std::function<void()> g_on_timer;

LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    KillTimer(window, 1);
    g_on_timer();
    PostMessageW(FindWindowW(u"#32768", nullptr), WM_CLOSE, 0, 0);
    return 0;
}

class MenuOnTwoMonitors : public TwoMonitors, public testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override {
        TwoMonitors::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        set_monitors(GetParam().layout);
    }

    // The layer in this process opens a menu at `at` (the program's
    // coordinates); where its window was on the server.
    std::optional<Geometry> menu_opened_at(plat::Point at, UINT flags, int scale) {
        std::string error;
        auto driver = plat::make_x11_driver(display_name_, error, scale);
        EXPECT_TRUE(driver) << error;
        if (!driver) return std::nullopt;
        plat::Context context(*driver);
        plat::ContextScope scope(context);
        WNDCLASSW wc{};
        wc.lpfnWndProc = probe_proc;
        wc.hInstance = context.module();
        wc.lpszClassName = u"MenuProbe";
        RegisterClassW(&wc);
        HWND owner = CreateWindowExW(WS_EX_NOACTIVATE, u"MenuProbe", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     context.module(), nullptr);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, u"About");
        AppendMenuW(menu, MF_STRING, 3, u"Status...");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, 2, u"Exit");
        std::optional<Geometry> seen;
        g_on_timer = [&] {
            if (auto w = find("#32768", 2)) seen = geometry(*w);
        };
        SetTimer(owner, 1, 300, nullptr);
        TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, at.x, at.y, owner, nullptr);
        DestroyMenu(menu);
        DestroyWindow(owner);
        return seen;
    }
};

}  // namespace

TEST_P(MenuOnTwoMonitors, StaysOnTheMonitorOfItsPoint) {
    const MenuCase &c = GetParam();
    const Geometry &p = c.layout.primary;
    const Geometry &o = c.layout.other;
    const bool on_primary = c.x >= p.x && c.x < p.x + p.width;
    const Geometry m = on_primary ? p : o;
    auto menu = menu_opened_at({(c.x - p.x) / c.scale, (c.y - p.y) / c.scale}, c.flags, c.scale);
    ASSERT_TRUE(menu) << "no menu window came up";
    EXPECT_TRUE(inside(*menu, m)) << "menu at " << menu->x << "," << menu->y << " " << menu->width << "x"
                                  << menu->height;
    const std::string edge = c.edge;
    const auto [menu_edge, monitor_edge] = edge == "right"  ? std::pair{menu->x + menu->width, m.x + m.width}
                                           : edge == "left" ? std::pair{menu->x, m.x}
                                                            : std::pair{menu->y + menu->height, m.y + m.height};
    EXPECT_EQ(menu_edge, monitor_edge);
}

INSTANTIATE_TEST_SUITE_P(Desktop, MenuOnTwoMonitors,
                         testing::Values(MenuCase{kPrimaryLeft, 630, 100, TPM_LEFTALIGN, "right"},
                                         MenuCase{kPrimaryLeft, 650, 100, TPM_RIGHTALIGN, "left"},
                                         MenuCase{kPrimaryLeft, 900, 470, TPM_LEFTALIGN, "bottom"},
                                         MenuCase{kPrimaryRight, 630, 100, TPM_LEFTALIGN, "right"},
                                         MenuCase{kPrimaryRight, 650, 100, TPM_RIGHTALIGN, "left"},
                                         MenuCase{kPrimaryRight, 300, 470, TPM_RIGHTALIGN, "bottom"},
                                         MenuCase{kPrimaryLeft, 630, 100, TPM_LEFTALIGN, "right", 2},
                                         MenuCase{kPrimaryRight, 650, 100, TPM_RIGHTALIGN, "left", 2},
                                         MenuCase{kPrimaryRight, 300, 470, TPM_RIGHTALIGN, "bottom", 2}));
