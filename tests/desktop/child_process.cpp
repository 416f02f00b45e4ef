/*
 * Starts a program with fork and exec and collects its end once: code_ keeps the result, so that a
 * process already reaped is neither waited for nor signalled again, when its number may belong to
 * another.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace desktop_test {

ChildProcess::ChildProcess(const std::string &path, const std::vector<std::string> &env) {
    pid_ = fork();
    if (pid_ != 0) return;
    // The kernel kills the child if the test dies first, so no program is left running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    execl(path.c_str(), path.c_str(), nullptr);
    // Reached only if exec failed; _exit skips the exit handlers copied from the test.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::signal(int sig) {
    if (running()) kill(pid_, sig);
}

bool ChildProcess::running() { return pid_ > 0 && !wait(0); }

std::optional<int> ChildProcess::wait(double seconds) {
    if (code_ || pid_ <= 0) return code_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return code_;
        }
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace desktop_test
