/*
 * Owns one Xvfb process at a time. start builds the command line and leaves the launch to
 * start_x_server; the object then holds the pid until the destructor or kill_now ends the server.
 * run_on_display needs only a display name, which it passes on as DISPLAY.
 */
#include "xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process.h"
#include "x_server.h"

namespace voltrim_test {

bool Xvfb::installed() { return on_path("Xvfb"); }

std::unique_ptr<Xvfb> Xvfb::start(const std::string &screen, std::string &error,
                                  const std::vector<std::string> &options) {
    // -noreset: without it the server restarts when its last client leaves,
    // and refuses the next one for a moment.
    std::vector<std::string> argv{"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    argv.insert(argv.end(), options.begin(), options.end());
    auto started = start_x_server(argv, error);
    if (!started) {
        error = "Xvfb with screen " + screen + " did not come up";
        return nullptr;
    }
    return std::unique_ptr<Xvfb>(new Xvfb(started->pid, started->display));
}

Xvfb::~Xvfb() {
    if (pid_ > 0) stop_x_server(pid_);
}

void Xvfb::kill_now() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Tells the destructor that the child is already reaped; the system may reuse its pid.
    pid_ = 0;
}

int run_on_display(const std::string &display, const std::vector<std::string> &argv) {
    std::string error;
    auto p = Process::start(argv, {"DISPLAY=" + display}, "", "", error);
    if (!p) return -1;
    return p->wait(milliseconds(60000)).value_or(-1);
}

}  // namespace voltrim_test
