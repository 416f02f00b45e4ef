// What running the Windows build under Wine takes: a private X server, a
// Wine prefix in the build folder, and child processes that are always
// reaped. Nothing here knows the gauge.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"

namespace voltrim_wine {

using std::chrono::milliseconds;

// Where the builds are (set by the build).
std::string windows_program();  // the gauge, built for Windows
std::string windows_probe();    // the power probe, built for Windows
std::string linux_program();    // the gauge on our layer
std::string prefix_dir();

// The first of `tools` that is not on PATH, or "" when all are.
std::string missing_tool(const std::vector<std::string> &tools);

// A child process; killed and reaped with the object if still running.
class Process {
public:
    // `env` is added to the test's environment, after Wine's, Voltrim's and
    // DISPLAY settings of the test's own environment are taken out. Output
    // goes to the two files.
    static std::unique_ptr<Process> start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                                          const std::string &out_path, const std::string &err_path,
                                          std::string &error);
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The exit code (128 + signal when killed), or nothing if it is still
    // running after `limit`.
    std::optional<int> wait(milliseconds limit);
    bool running();
    pid_t pid() const { return pid_; }

private:
    explicit Process(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::optional<int> code_;
};

// Runs to the end: exit code (-1 when it did not start or end in time) and
// what it wrote.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};
Outcome run(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &work_dir,
            milliseconds limit);

// An Xvfb of its own for one test, on a display number the server picks.
class Xvfb {
public:
    static std::unique_ptr<Xvfb> start(plat::Size screen, std::string &error);
    ~Xvfb();
    const std::string &display() const { return display_; }

private:
    Xvfb(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

// Wine's settings for a run: the build's prefix, no debug output, no
// prompts to download the .NET and HTML add-ons. `display` may be "".
std::vector<std::string> wine_env(const std::string &display);

// Creates the prefix on first use (under a lock, so runs side by side do
// not both create it) and ends whatever an earlier run left in it.
bool prepare_prefix(std::string &error);
// Ends every process of the prefix, ours all, and waits for them.
void end_wine_processes();

// The name a Windows program gives the file at this absolute path: Wine
// maps drive Z: to the root of the file system.
std::string windows_path(const std::string &unix_path);

// A folder for one test's files, under the build's test artifacts.
std::string artifact_dir(const std::string &test_name);

}  // namespace voltrim_wine
