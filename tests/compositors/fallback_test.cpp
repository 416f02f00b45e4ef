// The gauge where the compositor has no layer-shell, as a person there sees
// it: with XWayland's display an X11 window in the corner and one line
// saying why; with no X display, an end with 1 and what would serve. And
// under sway with XWayland, the X11 gauge takes no key from the window that
// has them.
#include <filesystem>
#include <regex>

#include "desktop.h"

namespace compositors_test {
namespace {

// The gauge's X11 window and its place ("" when there is none).
std::string x_gauge(const std::vector<std::string> &x_env, const std::string &dir) {
    const auto tree = voltrim_test::run({"xwininfo", "-root", "-tree"}, x_env, dir, 10s);
    std::smatch found;
    static const std::regex kGaugeLine(R"((0x[0-9a-f]+) .*\("Voltrim" "Voltrim"\)\s+(\S+))");
    if (!std::regex_search(tree.out, found, kGaugeLine)) return "";
    const auto window = voltrim_test::run({"xwininfo", "-id", found[1]}, x_env, dir, 10s);
    return window.out.find("IsViewable") == std::string::npos ? "" : found[2].str();
}

int count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Fallback : public Desktop, public testing::WithParamInterface<CompositorKind> {};

// Weston's own panel covers the gauge's place, which the X11 driver cannot
// see: the window is where it would be with no panel.
TEST_P(Fallback, RunsOnXWaylandSayingSoOnceAndEndsWithoutAnXDisplay) {
    if (!start(GetParam(), true)) return;
    ASSERT_EQ(voltrim_test::missing_tool({"xwininfo"}), "") << "is not installed (scripts/deps test installs it)";
    std::vector<std::string> on_x = x_env();
    auto gauge = this->gauge(on_x);
    ASSERT_TRUE(gauge);
    std::string place;
    EXPECT_TRUE(wait_until([&] { return !(place = x_gauge(x_env(), dir_)).empty(); }, "the gauge's X11 window"))
        << stderr_of(*gauge);
    EXPECT_EQ(place, "46x24+" + std::to_string(kGauge.left) + "+" + std::to_string(kGauge.top));
    const std::string said = stderr_of(*gauge);
    EXPECT_EQ(count(said, "layer-shell"), 1) << said;
    EXPECT_NE(said.find("X11"), std::string::npos) << said;
    EXPECT_TRUE(gauge->running()) << said;
    gauge.reset();

    const std::string screenshot = dir_ + "/voltrim-screen.png";
    auto alone = this->gauge({"VOLTRIM_SCREENSHOT=" + screenshot});
    ASSERT_TRUE(alone);
    const auto code = alone->wait(30s);
    EXPECT_EQ(code, 1) << stderr_of(*alone);
    const std::string why = stderr_of(*alone);
    EXPECT_NE(why.find("layer-shell"), std::string::npos) << why;
    EXPECT_NE(why.find("DISPLAY"), std::string::npos) << "no word of an X display: " << why;
    EXPECT_FALSE(std::filesystem::exists(screenshot)) << "the virtual device ran";
}

INSTANTIATE_TEST_SUITE_P(Compositors, Fallback, testing::Values(CompositorKind::mutter, CompositorKind::weston),
                         [](const testing::TestParamInfo<CompositorKind> &info) {
                             return voltrim_test::Compositor::name(info.param);
                         });

using XWaylandFocus = Desktop;

TEST_F(XWaylandFocus, TheX11GaugeLeavesTheKeysWithTheFocusedWindow) {
    if (!start_sway_with_xwayland() || !start_input()) return;
    type("a");
    ASSERT_TRUE(wait_until([&] { return typed() == "a"; }, "a key reaching the window")) << typed();
    std::vector<std::string> on_x = x_env();
    on_x.emplace_back("VOLTRIM_DRIVER=x11");
    auto gauge = this->gauge(on_x);
    ASSERT_TRUE(gauge);
    // Drawn by sway: by then it has decided the focus.
    ASSERT_TRUE(shows(kGauge, gauge_picture(), "the X11 gauge")) << stderr_of(*gauge);
    EXPECT_EQ(ask("focused"), "yes");
    type("b");
    EXPECT_TRUE(wait_until([&] { return typed() == "ab"; }, "the next key reaching the window")) << typed();
}

}  // namespace
}  // namespace compositors_test
