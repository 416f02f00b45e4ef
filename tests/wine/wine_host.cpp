/*
 * Locates the builds and manages the one Wine prefix that the tests share. Every Wine command here
 * gets its environment from wine_env, so all of them act on that same prefix. prepare_prefix has
 * to succeed before a test starts a Windows program; it boots the prefix once, marks it as ready,
 * and on later calls only clears out leftover processes.
 */
#include "wine_host.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace voltrim_wine {

namespace {

bool exists(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string windows_program() { return std::string(VOLTRIM_WINDOWS_BUILD) + "/voltrim.exe"; }
std::string windows_probe() { return std::string(VOLTRIM_WINDOWS_BUILD) + "/voltrim_power_probe.exe"; }
std::string linux_program() { return VOLTRIM_LINUX_PROGRAM; }
std::string prefix_dir() { return VOLTRIM_WINE_PREFIX; }

std::vector<std::string> wine_env(const std::string &display) {
    std::vector<std::string> env = {"WINEPREFIX=" + prefix_dir(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

bool prepare_prefix(std::string &error) {
    const std::string prefix = prefix_dir();
    std::filesystem::create_directories(std::filesystem::path(prefix).parent_path());
    // The lock file lies beside the prefix, not in it, because it is needed before the prefix
    // exists. Its parent folder is created first, since open makes no folders.
    const std::string lock_path = prefix + ".lock";
    // An flock lasts until every copy of the descriptor is closed. Without O_CLOEXEC, a Wine
    // process left running could inherit it and keep the lock.
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        error = lock_path + ": " + std::strerror(errno);
        if (lock >= 0) close(lock);
        return false;
    }
    bool ok = true;
    // Written last, after the boot has succeeded. A prefix left half made by an interrupted run
    // lacks this marker and is booted again.
    const std::string ready = prefix + "/.voltrim-ready";
    if (!exists(ready)) {
        const std::string dir = artifact_dir("wineprefix");
        const Outcome boot = run({"wineboot", "--init"}, wine_env(""), dir, milliseconds(180000));
        // wineboot can return while the server is still running; waiting for the server to exit
        // lets it write the registry files before system.reg is looked for.
        const Outcome settle = run({"wineserver", "--wait"}, wine_env(""), dir, milliseconds(60000));
        ok = boot.code == 0 && settle.code == 0 && exists(prefix + "/system.reg");
        if (ok) std::ofstream(ready) << "made by the wine tests\n";
        else error = "wineboot --init for " + prefix + " ended with " + std::to_string(boot.code) + ": " + boot.err;
    }
    if (ok) end_wine_processes();
    // Closing the descriptor also releases the lock.
    close(lock);
    return ok;
}

void end_wine_processes() {
    const std::string dir = artifact_dir("wineprefix");
    run({"wineserver", "--kill"}, wine_env(""), dir, milliseconds(30000));
    run({"wineserver", "--wait"}, wine_env(""), dir, milliseconds(30000));
}

// Only the drive is added and the slashes stay as they are: /tmp/a.csv becomes Z:/tmp/a.csv.
std::string windows_path(const std::string &unix_path) { return "Z:" + unix_path; }

std::string artifact_dir(const std::string &test_name) {
    std::string dir = std::string(VOLTRIM_TEST_ARTIFACTS) + "/wine/" + test_name;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace voltrim_wine
