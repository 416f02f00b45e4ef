#include "sway.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace voltrim_test {

namespace {

using namespace std::chrono_literals;

constexpr char kUser[] = "voltrim-sway";

// The user sway runs as when the test is root, made if missing (two tests
// making it at once: the second's useradd fails and finds it made).
const passwd *sway_user(std::string &error) {
    if (const passwd *p = getpwnam(kUser)) return p;
    voltrim_test::run({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kUser}, {}, "/tmp",
                      30s);
    if (const passwd *p = getpwnam(kUser)) return p;
    error = std::string("cannot make the user ") + kUser + " that sway runs as (useradd failed)";
    return nullptr;
}

// Sway's XWayland lets in only its own user; the test's clients are another's.
std::string test_user() {
    const passwd *p = getpwuid(geteuid());
    return p ? p->pw_name : "root";
}

std::string ipc_socket(const std::string &dir) {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0) return entry.path();
    return "";
}

}  // namespace

std::string Sway::missing() {
    const std::string tool = voltrim_test::missing_tool({"sway", "swaymsg"});
    return tool.empty() ? "" : tool + " is not installed";
}

namespace {

// Sway's configuration for `outputs` headless outputs side by side; its path.
std::string write_config(const std::string &dir, int width, int height, const std::string &scale, int outputs,
                         bool xwayland) {
    std::string config = dir + "/config";
    // The mode in device pixels, so that the layout is `size` at any scale.
    const double factor = std::stod(scale);
    const auto device = [&](int logical) { return static_cast<int>(std::lround(logical * factor)); };
    {
        std::ofstream out(config);
        for (int i = 0; i < outputs; ++i)
            out << "output HEADLESS-" << i + 1 << " mode " << device(width) << "x" << device(height) << " scale "
                << scale << " position " << i * width << " 0\n";
        out << "default_border none\nfocus_follows_mouse no\n";
        // Sway names its X display in the environment of what it starts.
        if (xwayland)
            out << "xwayland enable\nexec sh -c 'xhost +si:localuser:" << test_user() << " >/dev/null; env > " << dir
                << "/x.tmp && mv " << dir << "/x.tmp " << dir << "/x.env'\n";
        else out << "xwayland disable\n";
    }
    chmod(config.c_str(), 0644);
    return config;
}

}  // namespace

std::unique_ptr<Sway> Sway::start(int width, int height, const std::string &scale, std::string &error, int outputs,
                                  bool xwayland) {
    std::unique_ptr<Sway> s(new Sway());
    std::string dir = (std::filesystem::temp_directory_path() / "voltrim-sway-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error = "cannot make a runtime folder for sway";
        return nullptr;
    }
    s->dir_ = dir;
    std::vector<std::string> argv;
    if (geteuid() == 0) {
        const passwd *user = sway_user(error);
        if (!user) return nullptr;
        if (chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            error = "cannot give " + dir + " to " + kUser;
            return nullptr;
        }
        argv = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
                "--clear-groups", "--"};
    }
    chmod(dir.c_str(), 0700);
    // The clients' own runtime folder: theirs and 0700, as the XDG rules
    // want it, when sway runs as another user.
    if (mkdir((dir + "/client").c_str(), 0700) != 0) {
        error = "cannot make a runtime folder for sway's clients in " + dir;
        return nullptr;
    }
    const std::string config = write_config(dir, width, height, scale, outputs, xwayland);
    // Bounded, as nothing else bounds it: a changed user keeps no death signal.
    argv.insert(argv.end(), {"timeout", "600", "sway", "-c", config});
    s->process_ = voltrim_test::Process::start(
        argv,
        {"XDG_RUNTIME_DIR=" + dir, "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
         "HOME=" + dir, "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs)},
        dir + "/sway.out", dir + "/sway.err", error);
    if (!s->process_) return nullptr;
    // Up once its IPC answers: by then the output is there and configured.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!s->process_->running()) break;
        if (s->ipc_.empty()) s->ipc_ = ipc_socket(dir);
        if (xwayland && s->x_env_.empty()) {
            std::ifstream x(dir + "/x.env");
            for (std::string line; std::getline(x, line);)
                if (line.rfind("DISPLAY=", 0) == 0) s->x_env_.push_back(line);
            if (s->x_env_.empty()) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
        }
        if (!s->ipc_.empty() &&
            s->message({"-t", "get_outputs"}).out.find("HEADLESS-" + std::to_string(outputs)) != std::string::npos)
            return s;
        std::this_thread::sleep_for(5ms);
    }
    std::ifstream err(dir + "/sway.err");
    std::string line, last;
    while (std::getline(err, line))
        if (line.find("[ERROR]") != std::string::npos) last = line;
    error = "sway did not come up in " + dir + (last.empty() ? "" : ": " + last);
    return nullptr;
}

Sway::~Sway() { stop_server(process_, dir_, 5s); }

std::vector<std::string> Sway::env() const {
    return {"XDG_RUNTIME_DIR=" + dir_ + "/client", "WAYLAND_DISPLAY=" + dir_ + "/wayland-1", "SWAYSOCK=" + ipc_};
}

voltrim_test::Outcome Sway::message(const std::vector<std::string> &args) {
    std::vector<std::string> argv{"swaymsg", "-s", ipc_};
    argv.insert(argv.end(), args.begin(), args.end());
    return voltrim_test::run(argv, {}, dir_, 10s);
}

void Sway::kill_now() {
    if (!process_) return;
    // Sway itself is the child of the timeout that bounds it.
    std::ifstream children("/proc/" + std::to_string(process_->pid()) + "/task/" + std::to_string(process_->pid()) +
                           "/children");
    pid_t child = 0;
    while (children >> child) kill(child, SIGKILL);
    process_->signal(SIGKILL);
    process_->wait(5s);
}

}  // namespace voltrim_test
