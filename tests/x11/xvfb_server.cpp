#include "xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "driver/x11/xlib.h"

namespace voltrim_test {

namespace {

bool in_use(int number) {
    struct stat st {};
    std::string n = std::to_string(number);
    return stat(("/tmp/.X11-unix/X" + n).c_str(), &st) == 0 || stat(("/tmp/.X" + n + "-lock").c_str(), &st) == 0;
}

pid_t launch(int number, const std::string &screen) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The server must not outlive a test that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::string display = ":" + std::to_string(number);
    // Without -noreset the server restarts when its last client leaves and
    // refuses connections for a moment.
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
    _exit(127);
}

// Connected, and to our own server rather than one that took the same
// number a moment earlier.
bool answers(const std::string &display, pid_t server) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    bool mine = getsockopt(ConnectionNumber(d), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == server;
    XCloseDisplay(d);
    return mine;
}

}  // namespace

bool XvfbServer::installed() {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::unique_ptr<XvfbServer> XvfbServer::start(const std::string &screen, std::string &error) {
    // Tests run side by side; spread them over the numbers.
    int first = 200 + static_cast<int>(getpid() % 500);
    for (int number = first; number < first + 60; ++number) {
        if (in_use(number)) continue;
        pid_t pid = launch(number, screen);
        if (pid < 0) break;
        std::string name = ":" + std::to_string(number);
        for (int tries = 0; tries < 500; ++tries) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // lost the race for this number
            if (answers(name, pid)) return std::unique_ptr<XvfbServer>(new XvfbServer(pid, name));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    error = "no Xvfb with screen " + screen + " came up on displays " + std::to_string(first) + " and after";
    return nullptr;
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    // A SIGTERM that lands just before the server goes to sleep is noticed
    // only when it wakes, so ask again now and then.
    for (int tries = 0; tries < 100; ++tries) {
        if (tries % 10 == 0) kill(pid_, SIGTERM);
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill_now();
}

void XvfbServer::kill_now() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    // A killed server leaves its lock and socket behind.
    std::string n = name_.substr(1);
    unlink(("/tmp/.X" + n + "-lock").c_str());
    unlink(("/tmp/.X11-unix/X" + n).c_str());
}

int run_on_display(const std::string &display, const std::vector<std::string> &args) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char *> argv;
        for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace voltrim_test
