// The session's registry under attack, under sway: a gauge that does not
// answer, a flood of connections, a flood of hides and shows while the
// compositor is stopped, a registry folder that is not safe to use, a copy
// on X beside one on the compositor, and copies racing at start-up.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "wayland_fixture.h"
#include "xvfb.h"

using namespace wayland_test;
namespace fs = std::filesystem;

namespace {

// The gauge's class, as the registry names its files.
const std::string kGaugeClaim = "claim-766f6c7472696d";

int connect_to(const std::string &path) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (path.size() >= sizeof where.sun_path) return -1;
    std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0) return fd;
    const int error = errno;
    if (fd >= 0) close(fd);
    errno = error;
    return -1;
}

// The other end has closed the connection.
bool dropped(int fd) {
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

// Seconds the process's threads have run.
double cpu_seconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto &task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns / 1e9;
    }
    return total;
}

// Every name under `dir`, a link not followed.
std::vector<std::string> tree(const std::string &dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        names.push_back(it->path().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines_with(const std::string &text, const std::string &word) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
}

class Registry : public WaylandDesktop {
protected:
    std::string registry_dir() { return sway_->runtime_dir() + "/client/voltrim-windows"; }

    // The socket of the gauge's window in the registry.
    std::string gauge_socket() {
        for (const auto &e : fs::directory_iterator(registry_dir())) {
            const std::string p = e.path().string();
            if (e.path().extension() != ".info") continue;
            std::ifstream in(p);
            std::string cls;
            if (std::getline(in, cls) && cls == "Voltrim") return p.substr(0, p.size() - 5) + ".sock";
        }
        return "";
    }

    // Some program holds the gauge's class.
    bool claimed() {
        const int fd = open((registry_dir() + "/" + kGaugeClaim).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct flock l {};
        l.l_type = F_WRLCK;
        const bool held = fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
        close(fd);
        return held;
    }

    std::unique_ptr<Process> x11_gauge(const std::string &display, bool wayland_too = true) {
        std::vector<std::string> env{"VOLTRIM_DRIVER=x11", "DISPLAY=" + display};
        if (!wayland_too) env.push_back("WAYLAND_DISPLAY=");
        return gauge(env);
    }

    // A battery of one cell at `mv` in the power-supply folder `name`,
    // written in place as the kernel changes it; the folder's path.
    std::string battery_at(int mv, const std::string &name) {
        std::string root = dir_ + "/" + name;
        fs::create_directories(root + "/BAT0");
        std::ofstream(root + "/BAT0/uevent")
            << "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
               "POWER_SUPPLY_PRESENT=1\nPOWER_SUPPLY_VOLTAGE_NOW="
            << mv * 1000 << "\n";
        return root;
    }

    // The gauge as the virtual device shows it on that battery.
    plat::Surface headless_gauge(const std::string &root) {
        return headless_corner(VOLTRIM_GAUGE, "VOLTRIM_POWER_ROOT=" + root);
    }

    // The compositor's process, as its socket says.
    pid_t compositor() {
        const int fd = connect_to(sway_->runtime_dir() + "/wayland-1");
        ucred who{};
        socklen_t size = sizeof who;
        const bool known = fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &who, &size) == 0;
        if (fd >= 0) close(fd);
        return known ? who.pid : 0;
    }

    void end(Process &p, const std::string &what) {
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(10s), 0) << what;
    }
};

}  // namespace

// A stopped gauge takes no calls; each copy started then finds it there
// all the same, and none waits on it.
TEST_F(Registry, TheFirstGaugeStoppedTwelveMoreStartedEachEndsWithZeroWithinTwoSeconds) {
    auto first = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the first gauge"));
    first->signal(SIGSTOP);
    for (int i = 1; i <= 12; ++i) {
        auto copy = gauge();
        EXPECT_EQ(copy->wait(2s), 0) << "copy " << i << " did not end with 0 within 2 s";
    }
    first->signal(SIGCONT);
    EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the first gauge, going on"));
    end(*first, "the first gauge");
}

// More connections than the process may hold descriptors: the gauge keeps
// a few, goes on following the battery, and is quiet once they go.
TEST_F(Registry, ElevenHundredConnectionsHeldTheGaugeFollowsTheBatteryAndKeepsFew) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &limit);
    ASSERT_GE(limit.rlim_cur, 1200u) << "the test cannot hold 1,100 connections";
    const std::string root = battery_at(3850, "power");
    const plat::Surface at_first = headless_gauge(root), at_last = headless_gauge(battery_at(3750, "later"));
    auto g = gauge({"VOLTRIM_POWER_TRACE=", "VOLTRIM_POWER_ROOT=" + root});
    ASSERT_TRUE(shows(kGaugeRect, at_first, "the gauge"));
    const std::string sock = gauge_socket();
    ASSERT_FALSE(sock.empty()) << "the gauge's window is not in " << registry_dir();
    std::vector<int> held;
    const double at_start = cpu_seconds(g->pid());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (held.size() < 1100 && std::chrono::steady_clock::now() < deadline) {
        const int fd = connect_to(sock);
        if (fd >= 0) held.push_back(fd);
        else if (errno == EAGAIN) pause(0.001);  // its queue is full until it takes them
        else break;
    }
    ASSERT_EQ(held.size(), 1100u) << "connecting stopped: " << std::strerror(errno);
    const double connecting_cpu = cpu_seconds(g->pid()) - at_start;
    const double before = cpu_seconds(g->pid());
    const auto from = std::chrono::steady_clock::now();
    // The battery runs down in steps the gauge follows.
    for (int mv = 3840; mv >= 3750; mv -= 10) {
        pause(0.5);
        battery_at(mv, "power");
    }
    EXPECT_TRUE(shows(kGaugeRect, at_last, "the gauge following the battery"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const double held_cpu = 100 * (cpu_seconds(g->pid()) - before) / seconds;
    EXPECT_TRUE(g->running());
    const auto kept = std::count_if(held.begin(), held.end(), [](int fd) { return !dropped(fd); });
    EXPECT_LE(kept, 16) << "the gauge kept " << kept << " of the connections";
    for (const int fd : held) close(fd);
    const double after = cpu_seconds(g->pid());
    EXPECT_TRUE(stays([&] { return g->running(); }, 2));
    const double idle_cpu = 100 * (cpu_seconds(g->pid()) - after) / 2;
    std::cout << "gauge CPU: " << connecting_cpu << " s while 1,100 connections were made, " << held_cpu << " % over "
              << seconds << " s while they were held, " << idle_cpu << " % over 2 s after they went\n";
    end(*g, "the gauge");
}

// Hides and shows come faster than a stopped compositor takes surfaces;
// the gauge asks it for one change at a time and ends in the last state.
TEST_F(Registry, TwoThousandTogglesWhileTheCompositorIsStoppedEndInTheLastState) {
    auto g = gauge();
    ASSERT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
    const int peer = connect_to(gauge_socket());
    ASSERT_GE(peer, 0) << std::strerror(errno);
    const pid_t sway = compositor();
    ASSERT_GT(sway, 0);
    kill(sway, SIGSTOP);
    int sent = 0;
    for (; sent < 2000; ++sent) {
        const char what = sent % 2 ? 's' : 'h';
        if (send(peer, &what, 1, MSG_NOSIGNAL) != 1) break;
        pause(0.004);
    }
    kill(sway, SIGCONT);
    EXPECT_EQ(sent, 2000) << "the gauge stopped taking requests: " << std::strerror(errno);
    EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge shown, as last asked"));
    EXPECT_TRUE(g->running()) << stderr_of(*g);
    close(peer);
    end(*g, "the gauge");
}

namespace {

struct FolderFault {
    const char *name;
    // Makes `runtime` (0700, the test's) unsafe; gives what XDG_RUNTIME_DIR
    // is set to.
    std::string (*make)(const std::string &runtime, const std::string &aside);
    const char *said;  // what the one line says is wrong
};

constexpr uid_t kStranger = 65534;

// The registry's folder made by another user, with that mode.
std::string strangers(const std::string &runtime, mode_t mode) {
    const std::string folder = runtime + "/voltrim-windows";
    mkdir(folder.c_str(), 0700);
    chmod(folder.c_str(), mode);
    EXPECT_EQ(chown(folder.c_str(), kStranger, kStranger), 0);
    return runtime;
}

const FolderFault kFolderFaults[] = {
    {"another users folder", [](const std::string &runtime, const std::string &) { return strangers(runtime, 0700); },
     "belongs to uid 65534"},
    {"another users folder open to all",
     [](const std::string &runtime, const std::string &) { return strangers(runtime, 0777); }, "belongs to uid 65534"},
    {"a regular file",
     [](const std::string &runtime, const std::string &) {
         std::ofstream(runtime + "/voltrim-windows") << "x";
         return runtime;
     },
     "is not a folder"},
    {"a symbolic link",
     [](const std::string &runtime, const std::string &aside) {
         fs::create_directory_symlink(aside, runtime + "/voltrim-windows");
         return runtime;
     },
     "is a symbolic link"},
    {"a runtime folder open to all",
     [](const std::string &runtime, const std::string &) {
         chmod(runtime.c_str(), 0777);
         return runtime;
     },
     "has mode 0777, not 0700"},
    {"a relative runtime folder",
     [](const std::string &runtime, const std::string &) {
         // The gauge runs in the test's working folder.
         return fs::relative(runtime, fs::current_path()).string();
     },
     "is not an absolute path"},
};

}  // namespace

// No registry where it could be planted or misled: the gauge runs, says
// so once naming the folder and the fault, and makes nothing anywhere.
TEST_F(Registry, AnUnsafeFolderIsNotUsedSaidOnceAndNothingIsMade) {
    int n = 0;
    for (const FolderFault &fault : kFolderFaults) {
        SCOPED_TRACE(fault.name);
        const std::string runtime =
            fs::current_path().string() + "/registry-runtime-" + std::to_string(getpid()) + "-" + std::to_string(++n);
        const std::string aside = dir_ + "/aside" + std::to_string(n);
        fs::create_directories(runtime);
        fs::create_directories(aside);
        chmod(runtime.c_str(), 0700);
        const std::string setting = fault.make(runtime, aside);
        const auto was = tree(runtime), aside_was = tree(aside);
        auto g = gauge({"XDG_RUNTIME_DIR=" + setting});
        EXPECT_TRUE(shows(kGaugeRect, gauge_showing(3850, 0, 1, 250), "the gauge"));
        const std::vector<std::string> said = lines_with(stderr_of(*g), "registry");
        ASSERT_EQ(said.size(), 1u) << stderr_of(*g);
        EXPECT_NE(said[0].find(fault.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(setting), std::string::npos) << "the line names no folder: " << said[0];
        end(*g, "the gauge");
        EXPECT_EQ(tree(runtime), was) << "made in the runtime folder";
        EXPECT_EQ(tree(aside), aside_was) << "made where the link leads";
        fs::remove_all(runtime);
    }
}

// Under XWayland a copy on X and one on the compositor share the session:
// whichever starts second ends with 0.
TEST_F(Registry, OfACopyOnXAndOneOnTheCompositorTheSecondEndsWithZero) {
    if (!voltrim_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    auto x = voltrim_test::Xvfb::start("640x480x24", error);
    ASSERT_TRUE(x) << error;
    for (const bool x_first : {false, true}) {
        SCOPED_TRACE(x_first ? "X first" : "compositor first");
        auto first = x_first ? x11_gauge(x->display()) : gauge();
        ASSERT_TRUE(wait_until([&] { return claimed(); }, "the first copy's claim")) << stderr_of(*first);
        auto second = x_first ? gauge() : x11_gauge(x->display());
        EXPECT_EQ(second->wait(10s), 0) << stderr_of(*second);
        EXPECT_TRUE(first->running());
        end(*first, "the first copy");
    }
    // A copy on X told nothing of the compositor still finds the one there.
    auto on_wayland = gauge();
    ASSERT_TRUE(wait_until([&] { return claimed(); }, "the copy's claim"));
    EXPECT_EQ(x11_gauge(x->display(), false)->wait(10s), 0);
    end(*on_wayland, "the copy on the compositor");
}

// Two copies started at once, forty times: the one that loses ends with 0,
// as a copy that finds a gauge running does.
TEST_F(Registry, FortyStartUpRacesEveryLoserEndsWithZero) {
    for (int round = 1; round <= 40; ++round) {
        auto a = gauge(), b = gauge();
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(wait_until([&] { return !a->running() || !b->running(); }, "one copy ending")) << round;
        auto &loser = a->running() ? b : a;
        auto &winner = a->running() ? a : b;
        EXPECT_EQ(loser->wait(0ms), 0) << "round " << round << ": " << stderr_of(*loser);
        EXPECT_TRUE(stderr_of(*loser).empty()) << "round " << round << ": " << stderr_of(*loser);
        EXPECT_TRUE(winner->running()) << "round " << round;
        end(*winner, "the winner of round " + std::to_string(round));
    }
}
