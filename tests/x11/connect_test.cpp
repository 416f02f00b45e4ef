// Opening and closing the display: what the driver refuses, and what it
// leaves behind.
#include <signal.h>

#include <cstdlib>

#include "scoped_env.h"
#include "x11_fixture.h"

namespace voltrim_test {
namespace {

// One way to name a display that cannot be opened. `what` also becomes the last part of the test's
// name.
struct BadDisplay {
    const char *what;
    const char *name;         // passed to make_x11_driver
    const char *display_env;  // DISPLAY while it runs; null: unset
    const char *error_names;  // what the message must contain
};
// Found by GoogleTest through the argument's type, so a failure shows the case's name rather than
// the struct's bytes.
void PrintTo(const BadDisplay &c, std::ostream *os) { *os << c.what; }

class UnreachableDisplay : public ::testing::TestWithParam<BadDisplay> {};

TEST_P(UnreachableDisplay, GivesNullAndNamesIt) {
    const BadDisplay &c = GetParam();
    // A null display_env has to become nullopt, as a std::string cannot be built from a null
    // pointer. The object must outlive the call to make_x11_driver, which may read DISPLAY.
    const ScopedEnv display("DISPLAY", c.display_env ? std::optional<std::string>(c.display_env) : std::nullopt);
    std::string error;
    auto driver = plat::make_x11_driver(c.name, error);
    EXPECT_EQ(driver, nullptr);
    EXPECT_NE(error.find(c.error_names), std::string::npos) << error;
}

// The first case unsets DISPLAY, so the name can only come from the argument. The second passes an
// empty name and expects the message to quote DISPLAY's value, which shows the fallback. The third
// leaves the driver with neither.
INSTANTIATE_TEST_SUITE_P(Names, UnreachableDisplay,
                         ::testing::Values(BadDisplay{"named", ":63999", nullptr, "cannot open display ':63999'"},
                                           BadDisplay{"from_environment", "", ":63998", "cannot open display ':63998'"},
                                           BadDisplay{"none_at_all", "", nullptr, "DISPLAY is not set"}),
                         [](const auto &info) { return std::string(info.param.what); });

struct RefusedVisual {
    const char *what;
    // Width, height and depth as Xvfb takes them; the depth decides which visual the server
    // offers.
    const char *screen;
    const char *error_names;
};
void PrintTo(const RefusedVisual &c, std::ostream *os) { *os << c.what; }

class UnsupportedVisual : public ::testing::TestWithParam<RefusedVisual> {};

// The server itself starts and answers here, so the refusal comes from the driver's look at the
// visual. The message must name both the display and the visual.
TEST_P(UnsupportedVisual, IsRefusedWithTheVisualNamed) {
    if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    auto server = Xvfb::start(GetParam().screen, error);
    ASSERT_TRUE(server) << error;
    auto driver = plat::make_x11_driver(server->display(), error);
    EXPECT_EQ(driver, nullptr);
    EXPECT_NE(error.find("display '" + server->display() + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error_names), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Depths, UnsupportedVisual,
                         ::testing::Values(RefusedVisual{"pseudo_colour", "640x480x8", "PseudoColor of depth 8"},
                                           RefusedVisual{"high_colour", "640x480x16", "TrueColor of depth 16"}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST(LostDisplay, EndsTheProcessNamingTheDisplay) {
    if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    // The fast style forks at the EXPECT_EXIT, so the child shares the server and name made above.
    // The threadsafe style would run the test again from its start in the child, with another
    // server.
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string error;
    auto server = Xvfb::start("640x480x24", error);
    ASSERT_TRUE(server) << error;
    const std::string name = server->display();
    // The driver is made in the child, which then kills the server under it. Each exit code marks
    // how far the child got: 2 means no driver, 4 no window, and 3 that wait_event returned. Only
    // 1, together with the message on stderr, passes.
    EXPECT_EXIT(
        {
            auto driver = plat::make_x11_driver(name, error);
            if (!driver) std::exit(2);
            if (!driver->create_window({u"C", u"T", {0, 0, 10, 10}, false})) std::exit(4);
            server->kill_now();
            plat::Event e;
            driver->wait_event(plat::kForever, e);
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "lost the connection to X display '" + name + "'");
}

class DriverLifetime : public X11Test {};

TEST_F(DriverLifetime, DestroyingTheDriverRemovesItsWindows) {
    NativeId a = shown_window({10, 10, 50, 40});
    // Created but never shown, so the test covers an unmapped window as well as a mapped one.
    NativeId b = driver_->create_window({u"VoltrimTest", u"hidden", {60, 10, 90, 40}, false});
    sync_driver();
    auto has = [this](NativeId id) {
        auto s = stack();
        return std::find(s.begin(), s.end(), static_cast<Window>(id)) != s.end();
    };
    // Both windows must be seen first, or their absence after the reset would prove nothing.
    ASSERT_TRUE(has(a) && has(b));
    driver_.reset();
    XSync(peer_, False);
    EXPECT_FALSE(has(a));
    EXPECT_FALSE(has(b));
}

TEST_F(DriverLifetime, RestoresTheSignalHandlersItReplaced) {
    struct sigaction during {};
    // With null as the new action, sigaction only reads the current one. The fixture's driver is
    // still alive here, so finding a handler now makes the default found after the reset a sign of
    // restoring, not of never having been replaced.
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_DFL) << "the driver should catch SIGTERM";
    driver_.reset();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction after {};
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_DFL) << "signal " << sig;
    }
}

}  // namespace
}  // namespace voltrim_test
