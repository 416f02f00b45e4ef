// Programs a test starts: always reaped, never outliving the test, and
// started without the test's own Wine, Voltrim and display settings, so only
// what the test says reaches them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace voltrim_test {

using std::chrono::milliseconds;

// Where `tool` is on PATH, or "" when it is not.
std::string path_of(const std::string &tool);
// Whether `tool` is on PATH.
bool on_path(const std::string &tool);
// What a file holds ("" for a file that is not there).
std::string file_text(const std::string &path);
// The first of `tools` that is not on PATH, or "" when all are.
std::string missing_tool(const std::vector<std::string> &tools);

class Process {
public:
    // `env` (NAME=VALUE) is added to the test's environment, less the
    // settings named above. Output goes to the two files; "" leaves it on the
    // test's own. `group`: it and whatever it starts are a process group of
    // their own, signalled and ended together (a session bus and what it
    // started for the program).
    [[nodiscard]] static std::unique_ptr<Process> start(const std::vector<std::string> &argv,
                                                        const std::vector<std::string> &env,
                                                        const std::string &out_path, const std::string &err_path,
                                                        std::string &error, bool group = false);
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The exit code (128 + signal when killed), or nothing if it is still
    // running after `limit`.
    std::optional<int> wait(milliseconds limit);
    bool running();
    void signal(int sig);
    pid_t pid() const { return pid_; }

private:
    Process(pid_t pid, bool group) : pid_(pid), group_(group) {}
    pid_t pid_;
    bool group_;
    std::optional<int> code_;
};

// Asks a server to end (SIGTERM), killing it if it lingers past `grace`;
// then removes the folder it kept its files in.
void stop_server(std::unique_ptr<Process> &server, const std::string &dir, milliseconds grace);

// Runs to the end: exit code (-1 when it did not start or end in time) and
// what it wrote, kept in `work_dir`.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};
Outcome run(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &work_dir,
            milliseconds limit);

}  // namespace voltrim_test
