// The driver under a window manager that the test plays (it lists its
// clients and publishes a work area, as openbox does): a panel on either
// side moves the program's windows at once, each keeping its distance to the
// nearer edges, and a window opened or closed costs a few requests however
// many clients the desktop has.
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "x11_fixture.h"

#include "patience.h"
#include "process.h"
#include "x11_driver_impl.h"

namespace voltrim_test {
namespace {

constexpr int kWidth = 640, kHeight = 480;

class Panels : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        root_ = DefaultRootWindow(peer_);
        manager_ = peer_window({0, 0, 1, 1}, "Manager", "manager", false);
        set_root(atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, {static_cast<long>(manager_)});
        set_root(atom("_NET_WORKAREA"), XA_CARDINAL, {0, 0, kWidth, kHeight});
        list_clients();
    }

    void TearDown() override {
        if (peer_)
            for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA", "_NET_CLIENT_LIST"})
                XDeleteProperty(peer_, root_, atom(name));
        X11Test::TearDown();
    }

    plat::x11::X11Driver &x11() { return static_cast<plat::x11::X11Driver &>(*driver_); }
    Atom atom(const char *name) const { return XInternAtom(peer_, name, False); }

    void set_root(Atom property, Atom type, const std::vector<long> &values) {
        XChangeProperty(peer_, root_, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(values.data()), static_cast<int>(values.size()));
        XSync(peer_, False);
    }
    void list_clients() {
        std::vector<long> list(clients_.begin(), clients_.end());
        set_root(atom("_NET_CLIENT_LIST"), XA_WINDOW, list);
    }

    // A dock along the left or right edge, `width` wide, listed as the
    // window manager lists its clients.
    Window side_panel(bool right, int width) {
        const int x = right ? kWidth - width : 0;
        const Window w = peer_window({x, 0, x + width, kHeight}, "Panel", "panel", false);
        const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        XChangeProperty(peer_, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&dock), 1);
        std::vector<long> strut(12, 0);
        strut[right ? 1 : 0] = width;
        strut[right ? 7 : 5] = kHeight - 1;
        XChangeProperty(peer_, w, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut.data()), 12);
        XMapWindow(peer_, w);
        clients_.push_back(w);
        list_clients();
        return w;
    }
    void close_client(Window w) {
        XDestroyWindow(peer_, w);
        std::erase(clients_, w);
        list_clients();
    }
    Window open_client(int x, int y) {
        const Window w = peer_window({x, y, x + 100, y + 80}, "Client", "client");
        clients_.push_back(w);
        list_clients();
        return w;
    }

    // Where the server has the window.
    plat::Point on_server(NativeId id) const {
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, static_cast<Window>(id), &a);
        return {a.x, a.y};
    }

    // The requests the driver sent while it took what came of `change`,
    // until nothing more came for a while.
    template <typename F>
    unsigned long requests_for(F &&change) {
        settle();
        const unsigned long before = x11().requests_sent();
        change();
        Event e;
        while (driver_->wait_event(driver_->now() + 300, e)) {
        }
        return x11().requests_sent() - before;
    }

    Window root_ = 0, manager_ = 0;
    std::vector<Window> clients_;
};

struct SideCase {
    const char *what;
    bool right;
    // Where the gauge goes in the program's coordinates, and on the root.
    int program_x, root_x;
};
void PrintTo(const SideCase &c, std::ostream *os) { *os << c.what; }

class SidePanel : public Panels, public testing::WithParamInterface<SideCase> {};

// The gauge's place is the program's own: 50 pixels left of the screen's
// right edge, 4 below its top. Its next placement must find it there.
TEST_P(SidePanel, MovesTheWindowsAtOnceToWhereTheProgramPutsThem) {
    const SideCase &c = GetParam();
    const NativeId gauge = shown_window({590, 4, 636, 28}, true);
    const NativeId left = shown_window({10, 300, 110, 340});  // nearer the left and bottom edges
    settle();

    const Window panel = side_panel(c.right, 60);
    auto moved = wait_for(Event::Kind::Moved);
    ASSERT_TRUE(moved) << "the driver did not move the gauge";
    sync_driver();
    EXPECT_EQ(moved->window, gauge);
    EXPECT_EQ(moved->pos, (plat::Point{c.program_x, 4}));
    EXPECT_EQ(c.program_x, driver_->screen_size().width - 50) << "not where the program places it";
    EXPECT_EQ(on_server(gauge), (plat::Point{c.root_x, 4}));
    moved = wait_for(Event::Kind::Moved);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->window, left);
    EXPECT_EQ(moved->pos, (plat::Point{10, 300}));
    EXPECT_EQ(on_server(left), (plat::Point{c.right ? 10 : 70, 300}));
    ASSERT_TRUE(wait_for(Event::Kind::ScreenChanged));

    close_client(panel);
    ASSERT_TRUE(wait_for(Event::Kind::ScreenChanged));
    sync_driver();
    EXPECT_EQ(on_server(gauge), (plat::Point{590, 4}));
    EXPECT_EQ(on_server(left), (plat::Point{10, 300}));
}

INSTANTIATE_TEST_SUITE_P(Edges, SidePanel,
                         testing::Values(SideCase{"right", true, 530, 530}, SideCase{"left", false, 530, 590}),
                         [](const auto &info) { return std::string(info.param.what); });

// Opening or closing one window re-reads the client list and asks about
// the newcomer alone, whatever the number of windows already there.
TEST_F(Panels, AWindowOpenedOrClosedCostsAFewRequestsAmongManyClients) {
    shown_window({590, 4, 636, 28}, true);
    for (const int clients : {0, 10, 50, 100}) {
        while (static_cast<int>(clients_.size()) < clients)
            open_client(static_cast<int>(clients_.size()) % 5 * 100, 200);
        Window opened = 0;
        const unsigned long open = requests_for([&] { opened = open_client(0, 300); });
        const unsigned long close = requests_for([&] { close_client(opened); });
        RecordProperty("requests_open_" + std::to_string(clients), static_cast<int>(open));
        RecordProperty("requests_close_" + std::to_string(clients), static_cast<int>(close));
        EXPECT_LE(open, 10u) << "a window opened among " << clients;
        EXPECT_LE(close, 10u) << "a window closed among " << clients;
    }
}

// Under a compositing manager the driver follows every map on the root, for
// the band; a window mapped away from the gauge asks little and reads no
// panel.
TEST_F(Panels, AWindowMappedAwayFromTheGaugeUnderXcompmgrCostsAFewRequests) {
    if (!on_path("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    std::string error;
    auto compositor = Process::start({"xcompmgr"}, {"DISPLAY=" + display_name()}, "", "", error);
    ASSERT_TRUE(compositor) << error;
    const Atom manager = atom("_NET_WM_CM_S0");
    ASSERT_TRUE(wait_until([&] { return XGetSelectionOwner(peer_, manager) != plat::x11::kNone; },
                           "xcompmgr taking the screen", 20, [] { usleep(10000); }));
    const NativeId gauge = shown_window({590, 4, 636, 28}, true);
    for (int i = 0; i < 10; ++i) open_client(i % 5 * 100, 200);
    // As at its tick: on top of them all, then a window made and mapped
    // over the rest of the screen.
    driver_->restack_window(gauge, plat::ZPlace::TopMost);
    settle();
    const Window away = peer_window({0, 300, 100, 380}, "Client", "client", false);
    clients_.push_back(away);
    list_clients();
    const unsigned long mapped = requests_for([&] {
        XMapWindow(peer_, away);
        XSync(peer_, False);
    });
    RecordProperty("requests_map_composited", static_cast<int>(mapped));
    EXPECT_LE(mapped, 5u);
}

}  // namespace
}  // namespace voltrim_test
