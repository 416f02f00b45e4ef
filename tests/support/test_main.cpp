// The main of every test program: each case runs in a process of its own,
// whether ctest starts the program or a person does. The program's state is
// process-wide, as on the device, so a case that ran after another in the
// same process would start from what the first one left behind.
//
// Asked for one case (ctest's --gtest_filter=Suite.Name) or for the list,
// it runs as any GoogleTest program. Otherwise it lists the cases its
// arguments select and runs itself once for each, showing a failing case's
// whole output and one line for each other.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Run {
    int code = -1;  // 128 + signal when killed
    std::string output;
};

// Runs this program again with `args` and the extra flag, stdout and stderr
// together.
Run run_self(const std::vector<std::string> &args, const std::string &flag) {
    Run r;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        r.output = std::string("pipe: ") + std::strerror(errno) + "\n";
        return r;
    }
    std::vector<char *> argv;
    argv.reserve(args.size() + 2);
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(const_cast<char *>(flag.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execv("/proc/self/exe", argv.data());
        std::fprintf(stderr, "cannot run the test program again: %s\n", std::strerror(errno));
        _exit(127);
    }
    close(pipe_fds[1]);
    if (pid < 0) {
        close(pipe_fds[0]);
        r.output = std::string("fork: ") + std::strerror(errno) + "\n";
        return r;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) r.output.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return r;
}

// The full names in --gtest_list_tests output: "Suite." lines, each
// followed by "  Name" lines; either may end in "  # GetParam() = ...".
std::vector<std::string> case_names(const std::string &listing) {
    std::vector<std::string> names;
    std::istringstream in(listing);
    std::string line, suite;
    while (std::getline(in, line)) {
        const bool indented = line.starts_with("  ");
        std::string word = line.substr(indented ? 2 : 0);
        word = word.substr(0, word.find(' '));
        if (word.empty()) continue;
        if (!indented) suite = word;
        else names.push_back(suite + word);
    }
    return names;
}

// A filter naming one case, with no pattern in it.
bool names_one_case(const std::string &filter) {
    return !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
}

int run_each_case(const std::vector<std::string> &args) {
    const Run listing = run_self(args, "--gtest_list_tests");
    if (listing.code != 0) {
        std::fputs(listing.output.c_str(), stderr);
        std::fprintf(stderr, "the test program could not list its cases (exit code %d)\n", listing.code);
        return 1;
    }
    const std::vector<std::string> names = case_names(listing.output);
    std::vector<std::string> failed;
    for (const auto &name : names) {
        const Run r = run_self(args, "--gtest_filter=" + name);
        if (r.code != 0) {
            std::fputs(r.output.c_str(), stdout);
            std::printf("[  FAILED  ] %s (exit code %d, in a process of its own)\n", name.c_str(), r.code);
            failed.push_back(name);
        } else {
            const bool skipped = r.output.find("[  SKIPPED ]") != std::string::npos;
            std::printf("[ %s ] %s\n", skipped ? "SKIPPED " : "      OK", name.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("[==========] %zu cases, each in a process of its own\n", names.size());
    if (failed.empty()) {
        std::printf("[  PASSED  ] %zu cases.\n", names.size());
        return 0;
    }
    std::printf("[  FAILED  ] %zu cases, listed below:\n", failed.size());
    for (const auto &name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    // GoogleTest takes its own flags out of argv; the copies run with them.
    const std::vector<std::string> args(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests) || names_one_case(GTEST_FLAG_GET(filter))) return RUN_ALL_TESTS();
    return run_each_case(args);
}
