#include "wine_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

namespace voltrim_wine {

namespace {

bool exists(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool on_path(const std::string &tool) {
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// Settings of the test's own environment that would change what Wine or
// the program does.
bool inherited(const char *entry) {
    return std::strncmp(entry, "WINE", 4) != 0 && std::strncmp(entry, "VOLTRIM_", 8) != 0 &&
           std::strncmp(entry, "DISPLAY=", 8) != 0;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string windows_program() { return std::string(VOLTRIM_WINDOWS_BUILD) + "/voltrim.exe"; }
std::string windows_probe() { return std::string(VOLTRIM_WINDOWS_BUILD) + "/voltrim_power_probe.exe"; }
std::string linux_program() { return VOLTRIM_LINUX_PROGRAM; }
std::string prefix_dir() { return VOLTRIM_WINE_PREFIX; }

std::string missing_tool(const std::vector<std::string> &tools) {
    for (const auto &t : tools)
        if (!on_path(t)) return t;
    return "";
}

std::unique_ptr<Process> Process::start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                                        const std::string &out_path, const std::string &err_path,
                                        std::string &error) {
    std::vector<std::string> envs;
    for (char **e = environ; *e; ++e)
        if (inherited(*e)) envs.emplace_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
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
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execvpe(args[0], args.data(), vars.data());
        _exit(127);
    }
    return std::unique_ptr<Process>(new Process(pid));
}

Process::~Process() {
    if (code_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool Process::running() { return !wait(milliseconds(0)); }

std::optional<int> Process::wait(milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!code_) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            code_ = decode(status);
            break;
        }
        if (r < 0 && errno != EINTR) {
            code_ = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return code_;
}

Outcome run(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &work_dir,
            milliseconds limit) {
    Outcome o;
    const std::string out = work_dir + "/" + std::filesystem::path(argv[0]).filename().string() + ".out";
    const std::string err = work_dir + "/" + std::filesystem::path(argv[0]).filename().string() + ".err";
    std::string error;
    auto p = Process::start(argv, env, out, err, error);
    if (!p) {
        o.err = error;
        return o;
    }
    if (const auto code = p->wait(limit)) o.code = *code;
    p.reset();
    o.out = read_file(out);
    o.err = read_file(err);
    return o;
}

std::unique_ptr<Xvfb> Xvfb::start(plat::Size screen, std::string &error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string geometry = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // -noreset: without it the server restarts when its last client
        // leaves, and refuses the next one for a moment.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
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
        error = "Xvfb with screen " + geometry + " did not come up";
        return nullptr;
    }
    return std::unique_ptr<Xvfb>(new Xvfb(pid, ":" + number.substr(0, number.find('\n'))));
}

Xvfb::~Xvfb() {
    kill(pid_, SIGTERM);
    for (int tries = 0; tries < 100; ++tries) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

std::vector<std::string> wine_env(const std::string &display) {
    std::vector<std::string> env = {"WINEPREFIX=" + prefix_dir(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

bool prepare_prefix(std::string &error) {
    const std::string prefix = prefix_dir();
    std::filesystem::create_directories(std::filesystem::path(prefix).parent_path());
    const std::string lock_path = prefix + ".lock";
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        error = lock_path + ": " + std::strerror(errno);
        if (lock >= 0) close(lock);
        return false;
    }
    bool ok = true;
    const std::string ready = prefix + "/.voltrim-ready";
    if (!exists(ready)) {
        const std::string dir = artifact_dir("wineprefix");
        const Outcome boot = run({"wineboot", "--init"}, wine_env(""), dir, milliseconds(180000));
        const Outcome settle = run({"wineserver", "--wait"}, wine_env(""), dir, milliseconds(60000));
        ok = boot.code == 0 && settle.code == 0 && exists(prefix + "/system.reg");
        if (ok)
            std::ofstream(ready) << "made by the wine tests\n";
        else
            error = "wineboot --init for " + prefix + " ended with " + std::to_string(boot.code) + ": " + boot.err;
    }
    if (ok) end_wine_processes();
    close(lock);
    return ok;
}

void end_wine_processes() {
    const std::string dir = artifact_dir("wineprefix");
    run({"wineserver", "--kill"}, wine_env(""), dir, milliseconds(30000));
    run({"wineserver", "--wait"}, wine_env(""), dir, milliseconds(30000));
}

std::string windows_path(const std::string &unix_path) { return "Z:" + unix_path; }

std::string artifact_dir(const std::string &test_name) {
    const std::string dir = std::string(VOLTRIM_TEST_ARTIFACTS) + "/wine/" + test_name;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace voltrim_wine
