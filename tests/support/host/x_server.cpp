/*
 * Launches an X server as a child process and ends it again. start_x_server forks, gives the
 * server the write end of a pipe and waits for the display number to arrive on it; stop_x_server
 * takes the pid from that result and reaps the child.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace voltrim_test {

std::optional<StartedServer> start_x_server(std::vector<std::string> argv, std::string &error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Goes right after the program name, so argv must not be empty; args points into these
    // strings, so they must be complete first.
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (auto &a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    // While this end stays open here, a server that dies early would never show as end of file.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces: "1" and then "2\n" make ":12".
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        error = argv[0] + " did not come up";
        return std::nullopt;
    }
    return StartedServer{pid, ":" + number.substr(0, number.find('\n'))};
}

void stop_x_server(pid_t pid) {
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 100; ++tries) {
        // About 2 s in all, 100 tries 20 ms apart.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace voltrim_test
