/*
 * Runs a helper program with a pipe to its stdin and one from its stdout, and exchanges lines with
 * it. start() makes the pipes, forks and keeps the test's two ends; say() writes a line and
 * collects output until a whole line is there. What was read beyond that line stays in a buffer
 * for the next call, so answers come out in the order they were written.
 */
#include "line_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace voltrim_test {

std::unique_ptr<LineHelper> LineHelper::start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                                              std::string &error) {
    // A helper that has died fails the test at its next line, not by a signal
    // that ends the test before it can say so or end what it started.
    signal(SIGPIPE, SIG_IGN);
    // O_CLOEXEC closes these four in the helper at exec, while the copies dup2 makes stay open. If
    // the helper kept the writing end of its own stdin, it would never see its input end.
    int to[2], from[2];
    if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) {
        error = "cannot make the pipes of " + argv[0];
        return nullptr;
    }
    std::vector<std::string> vars;
    for (char **e = environ; *e; ++e) vars.emplace_back(*e);
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char *> args, envp;
    for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // Later settings first: the first of a name is the one getenv finds.
    for (auto it = vars.rbegin(); it != vars.rend(); ++it) envp.push_back(const_cast<char *>(it->c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(to[0], STDIN_FILENO);
        dup2(from[1], STDOUT_FILENO);
        // execve does not search PATH, so argv[0] has to be a path. A failure here does not show
        // in start(): the child exits with 127 and say() returns nothing.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    // With the child's ends closed here, a helper's death ends the pipe, and say() notices at once
    // instead of waiting out its limit.
    close(to[0]);
    close(from[1]);
    std::unique_ptr<LineHelper> h(new LineHelper());
    h->pid_ = pid;
    h->in_ = to[1];
    h->out_ = from[0];
    if (pid < 0) error = "cannot start " + argv[0];
    return pid < 0 ? nullptr : std::move(h);
}

LineHelper::~LineHelper() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // The check matters after a failed fork: kill with -1 would signal every process the test may
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<std::string> LineHelper::say(const std::string &line, std::chrono::milliseconds limit) {
    if (!line.empty()) {
        const std::string text = line + "\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Looks in the buffer before reading, as one read can bring several lines: of "ok\nbye\n"
        // this returns "ok" and keeps "bye\n". An answer that arrives after its limit is likewise
        // what the next call gets.
        if (const size_t nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string answer = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return answer;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{out_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the clock above, which decides whether
        // time is left.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        buffered_.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace voltrim_test
