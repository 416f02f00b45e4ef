/*
 * Starts programs for the tests, waits for them with a limit and cleans up after them.
 * Process::start() builds the argument and environment lists, forks, and in the child redirects
 * the output and executes the program. wait() is where an exit is noticed and stored, and
 * running() and signal() go through it, so a process that has been reaped is not signalled by its
 * old number. stop_server() and run() build on this: the first ends a long-lived server and
 * removes its folder, the second runs a command to its end and collects its output.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace voltrim_test {

namespace {

// Settings of the test's own environment that would change what the
// started program does, and those the test sets itself.
bool inherited(const char *entry, const std::vector<std::string> &set) {
    // Compares up to and including the "=": a given HOME=/x drops the inherited HOME but leaves a
    // name such as HOMEDIR.
    for (const std::string &e : set)
        if (const size_t eq = e.find('='); eq != std::string::npos && std::strncmp(entry, e.c_str(), eq + 1) == 0)
            return false;
    // The first two are prefixes and drop whole families, WINEPREFIX among them; the display names
    // end in "=" and match only themselves.
    return std::strncmp(entry, "WINE", 4) != 0 && std::strncmp(entry, "VOLTRIM_", 8) != 0 &&
           std::strncmp(entry, "DISPLAY=", 8) != 0 && std::strncmp(entry, "WAYLAND_DISPLAY=", 16) != 0;
}

// Follows the shell's convention: exit code 3 stays 3, and a program killed by SIGKILL, signal 9,
// gives 137.
int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool redirect(const std::string &path, int fd) {
    if (path.empty()) return true;
    const int to = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return to >= 0 && dup2(to, fd) >= 0;
}

}  // namespace

std::string path_of(const std::string &tool) {
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return dir + "/" + tool;
    return "";
}

bool on_path(const std::string &tool) { return !path_of(tool).empty(); }

std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string missing_tool(const std::vector<std::string> &tools) {
    for (const auto &t : tools)
        if (!on_path(t)) return t;
    return "";
}

std::unique_ptr<Process> Process::start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                                        const std::string &out_path, const std::string &err_path, std::string &error,
                                        bool group) {
    std::vector<std::string> envs;
    for (char **e = environ; *e; ++e)
        if (inherited(*e, env)) envs.emplace_back(*e);
    // Of two settings of one name the later holds.
    for (size_t i = 0; i < env.size(); ++i) {
        // The name keeps its "=", so that A does not match AB=1. From {"A=1", "A=2"} only "A=2" is
        // passed on, because a later entry starts with "A=".
        const std::string name = env[i].substr(0, env[i].find('=') + 1);
        bool overridden = false;
        for (size_t j = i + 1; j < env.size() && !overridden; ++j) overridden = env[j].rfind(name, 0) == 0;
        if (!overridden) envs.push_back(env[i]);
    }
    // These point into the strings of argv and envs, which must not change until the child has
    // executed. They are built before the fork so that the child has no lists left to make.
    std::vector<char *> args, vars;
    for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const auto &v : envs) vars.push_back(const_cast<char *>(v.c_str()));
    vars.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) {
        // Nothing may outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (group) setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        // Failures in the child come after start() has returned an object, so the caller meets
        // them as exit codes: 126 when the input or output could not be set up, 127 when the
        // program could not be executed.
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || !redirect(out_path, STDOUT_FILENO) ||
            !redirect(err_path, STDERR_FILENO))
            _exit(126);
        execvpe(args[0], args.data(), vars.data());
        _exit(127);
    }
    // Set on both sides, so that it holds before either goes on.
    if (group) setpgid(pid, pid);
    return std::unique_ptr<Process>(new Process(pid, group));
}

Process::~Process() {
    // Done even when the leader's exit is already known, as what it started may still run in the
    // group.
    if (group_) kill(-pid_, SIGKILL);
    // A known code means the process has been reaped and its number may belong to another by now,
    // so it must not be signalled again.
    if (code_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// Not a mere question: it reaps a process that has ended and stores its code.
bool Process::running() { return !wait(milliseconds(0)); }

void Process::signal(int sig) {
    if (running()) kill(group_ ? -pid_ : pid_, sig);
}

std::optional<int> Process::wait(milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!code_) {
        int status = 0;
        // Looks before it checks the deadline, so a limit of 0 still gets one look. Once the code
        // is stored the loop is skipped, and later calls return the same value.
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            code_ = decode(status);
            break;
        }
        // No status can be had for this child, so -1 is stored to end the wait; an interrupted
        // call is simply tried again.
        if (r < 0 && errno != EINTR) {
            code_ = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return code_;
}

void stop_server(std::unique_ptr<Process> &server, const std::string &dir, milliseconds grace) {
    if (server && server->running()) {
        server->signal(SIGTERM);
        if (!server->wait(grace)) server->signal(SIGKILL);
    }
    // The destructor kills and reaps what is left, so this comes before the folder is removed: the
    // server should not be writing there any more. With no server, as after a failed start, the
    // folder is still removed.
    server.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

Outcome run(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &work_dir,
            milliseconds limit) {
    Outcome o;
    // Named for this process and call, so tests sharing a folder never read each other's output.
    static int calls = 0;
    // For example sway.412.1, to which .out and .err are added. `work_dir` must exist, or the
    // child cannot open its output and exits with 126.
    const std::string base = work_dir + "/" + std::filesystem::path(argv[0]).filename().string() + "." +
                             std::to_string(getpid()) + "." + std::to_string(++calls);
    std::string error;
    auto p = Process::start(argv, env, base + ".out", base + ".err", error);
    if (!p) {
        o.err = error;
        return o;
    }
    // Past the limit the code stays -1, and the reset below kills the program. That has to come
    // before the files are read, so that it cannot write more after they have been.
    if (const auto code = p->wait(limit)) o.code = *code;
    p.reset();
    o.out = file_text(base + ".out");
    o.err = file_text(base + ".err");
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return o;
}

}  // namespace voltrim_test
