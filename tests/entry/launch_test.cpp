// The driver the gauge starts on, and what it says when it cannot: a
// display that is named but cannot serve (a compositor of the test's own
// stands for one without layer-shell), a setting the display refuses, and
// a driver's module that is missing or broken. Each is said before the
// battery is read, and ends the gauge with 1.

#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "patience.h"
#include "process.h"
#include "temp_dir.h"
#include "xvfb.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// How the program's folder holds the drivers' modules.
enum class Modules {
    Built,          // the gauge as built, its modules beside it
    None,           // a copy of the gauge alone
    BrokenX11,      // a copy beside an X11 module that is no shared object
    BrokenWayland,  // a copy beside such a Wayland module and the real X11 one
};

// The gauge to run from `dir`, its folder laid out as `modules` says.
std::string gauge_in(const fs::path &dir, Modules modules) {
    if (modules == Modules::Built) return VOLTRIM_GAUGE;
    const fs::path copy = dir / "bin" / "voltrim";
    fs::create_directories(copy.parent_path());
    fs::copy_file(VOLTRIM_GAUGE, copy);
    const auto garbage = [&](const char *file) { std::ofstream(copy.parent_path() / file) << "not a module\n"; };
    if (modules == Modules::BrokenX11) garbage("voltrim-x11.so");
    if (modules == Modules::BrokenWayland) {
        garbage("voltrim-wayland.so");
        fs::create_symlink(fs::canonical(fs::path(VOLTRIM_GAUGE).parent_path() / "voltrim-x11.so"),
                           copy.parent_path() / "voltrim-x11.so");
    }
    return copy.string();
}

// A compositor with no more than the core of the protocol: the surfaces
// and shared memory, no layer-shell (as weston's and mutter's).
class BareCompositor {
public:
    explicit BareCompositor(const std::string &socket_path) : display_(wl_display_create()) {
        wl_display_init_shm(display_);
        wl_global_create(display_, &wl_compositor_interface, 4, nullptr, bind);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        socket_path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        ok_ = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 && ::listen(fd, 4) == 0 &&
              wl_display_add_socket_fd(display_, fd) == 0;
        if (!ok_) ::close(fd);
        loop_ = std::thread([this] {
            while (!stop_) {
                wl_event_loop_dispatch(wl_display_get_event_loop(display_), 50);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~BareCompositor() {
        stop_ = true;
        loop_.join();
        wl_display_destroy(display_);
    }
    bool ok() const { return ok_; }

private:
    static void bind(wl_client *client, void *, uint32_t version, uint32_t id) {
        wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    }

    wl_display *display_;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread loop_;
};

struct Refusal {
    const char *name;
    Modules modules;
    std::vector<std::string> env;  // "@" stands for the test's scratch folder
    std::vector<std::string> said;
    bool bare_compositor = false;  // at "@/wl": one without layer-shell
};

void PrintTo(const Refusal &c, std::ostream *os) { *os << c.name; }

std::string in(const std::string &text, const std::string &dir) {
    std::string s = text;
    for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, dir);
    return s;
}

// The gauge ended with 1 saying each of `said`, in one line and nothing
// more, and the virtual device did not run instead.
void expect_refused(const voltrim_test::Outcome &o, const std::vector<std::string> &said, const std::string &dir) {
    EXPECT_EQ(o.code, 1) << o.err;
    for (const std::string &s : said) EXPECT_NE(o.err.find(in(s, dir)), std::string::npos) << s << "\n" << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "more was said than why:\n" << o.err;
    EXPECT_FALSE(fs::exists(dir + "/voltrim-screen.png")) << "the virtual device ran";
}

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, EndsWithOneSayingWhyAndNothingElse) {
    const Refusal &c = GetParam();
    const plat::test::TempDir scratch;
    const std::string dir = scratch.path().string();
    fs::create_directory(scratch.path() / "empty");
    // A folder without a battery: had it been read, the gauge would say so.
    std::vector<std::string> env{"VOLTRIM_POWER_ROOT=" + dir + "/empty"};
    std::unique_ptr<BareCompositor> compositor;
    if (c.bare_compositor) {
        compositor = std::make_unique<BareCompositor>(dir + "/wl");
        ASSERT_TRUE(compositor->ok());
    }
    for (const std::string &e : c.env) env.push_back(in(e, dir));
    expect_refused(voltrim_test::run({gauge_in(scratch.path(), c.modules)}, env, dir, 20s), c.said, dir);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, Refused,
    testing::Values(
        Refusal{"x11_without_a_display", Modules::Built, {"VOLTRIM_DRIVER=x11"}, {"VOLTRIM_DRIVER=x11", "DISPLAY"}},
        Refusal{"x11_display_not_there",
                Modules::Built,
                {"VOLTRIM_DRIVER=x11", "DISPLAY=:65000"},
                {"VOLTRIM_DRIVER=x11", "':65000'"}},
        Refusal{"compositor_without_layer_shell_and_no_x",
                Modules::Built,
                {"WAYLAND_DISPLAY=@/wl"},
                {"WAYLAND_DISPLAY=@/wl", "offers no layer-shell", "an X display would serve", "DISPLAY"},
                true},
        Refusal{"wayland_display_not_there_and_no_x",
                Modules::Built,
                {"WAYLAND_DISPLAY=@/nobody-here"},
                {"WAYLAND_DISPLAY=@/nobody-here", "an X display would serve"}},
        Refusal{"module_missing",
                Modules::None,
                {"VOLTRIM_DRIVER=x11", "DISPLAY=:65000"},
                {"VOLTRIM_DRIVER=x11", "the X11 driver's module", "voltrim-x11.so is missing"}},
        Refusal{"module_broken",
                Modules::BrokenX11,
                {"DISPLAY=:65000"},
                {"the X11 driver's module", "voltrim-x11.so cannot be loaded"}},
        Refusal{"wayland_module_missing_and_no_x",
                Modules::None,
                {"WAYLAND_DISPLAY=@/nobody-here"},
                {"the Wayland driver's module", "voltrim-wayland.so is missing", "an X display would serve"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EntryModules, AutoGoesOnToX11WhenTheWaylandModuleIsBroken) {
    ASSERT_TRUE(voltrim_test::Xvfb::installed()) << "Xvfb is not installed (scripts/deps test installs it)";
    std::string error;
    const auto x = voltrim_test::Xvfb::start("640x480x24", error);
    ASSERT_TRUE(x) << error;
    const plat::test::TempDir scratch;
    const std::string dir = scratch.path().string();
    const std::string err = dir + "/gauge.err";
    std::ofstream(dir + "/t") << "0,3850,0,1,250\n";
    auto g = voltrim_test::Process::start(
        {gauge_in(scratch.path(), Modules::BrokenWayland)},
        {"WAYLAND_DISPLAY=" + dir + "/nobody-here", "DISPLAY=" + x->display(), "VOLTRIM_POWER_TRACE=" + dir + "/t"}, "",
        err, error);
    ASSERT_TRUE(g) << error;
    const auto said = [&] { return voltrim_test::file_text(err); };
    EXPECT_TRUE(voltrim_test::wait_until([&] { return said().find("using X11 on DISPLAY=") != std::string::npos; },
                                         "the message that it runs on X11", 20,
                                         [] { std::this_thread::sleep_for(20ms); }))
        << said();
    EXPECT_NE(said().find("voltrim-wayland.so cannot be loaded"), std::string::npos) << said();
    EXPECT_TRUE(g->running()) << said();
}

}  // namespace
