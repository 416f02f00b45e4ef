/*
 * Starts one of four headless Wayland compositors in a temporary folder and hands it out only once
 * it has run a session program. start() makes the folder, writes the session script, lets
 * command() build the command line with any settings file it needs, and runs it all under timeout
 * as one process group. The compositor starts the script, which leaves its environment in a file
 * named ready; start() polls for that file and reads the socket and X settings from it. The folder
 * also holds the logs, and the destructor removes it after the process has ended.
 */
#include "compositor.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace voltrim_test {

namespace {

using namespace std::chrono_literals;

// Passed to KWin, mutter and weston on their command lines; phoc is given no name, so start()
// relies on what the session's environment says.
constexpr char kSocket[] = "wayland-1";

// The program each starts as its session: it leaves its environment where
// the test finds it, then lasts as long as the test and its folder do. Each
// compositor ends with its session, so none outlives a test that crashed.
std::string write_session(const std::string &dir) {
    std::string path = dir + "/session";
    // The environment goes to ready.tmp and is then renamed, so a test that sees ready finds it
    // whole. getpid() runs here, not in the script, so kill -0 looks at the test itself. The loop
    // looks once a second, so the session may last about that long after the test or the file is
    // gone.
    std::ofstream(path) << "#!/bin/sh\nenv > '" << dir << "/ready.tmp' && mv '" << dir << "/ready.tmp' '" << dir
                        << "/ready'\nwhile kill -0 " << getpid() << " 2>/dev/null && [ -e '" << dir
                        << "/ready' ]; do sleep 1; done\n";
    chmod(path.c_str(), 0755);
    return path;
}

// KWin's binary carries a file capability a container refuses to grant; a
// plain copy (named as KWin expects, for its own platform plugin) runs.
std::string kwin_copy(const std::string &dir, std::string &error) {
    const std::string from = voltrim_test::path_of("kwin_wayland");
    std::string to = dir + "/bin/kwin_wayland";
    std::error_code ec;
    std::filesystem::create_directories(dir + "/bin", ec);
    // copy_file refuses a target that already exists, so this needs a fresh `dir`. The empty
    // result makes command() give up in turn.
    if (from.empty() || !std::filesystem::copy_file(from, to, ec)) {
        error = "cannot copy kwin_wayland into " + dir + "/bin";
        return "";
    }
    return to;
}

// Builds the command line and, on the way, puts into `dir` what it refers to: the copy of KWin,
// phoc.ini or weston.ini. An empty result means failure; of the four kinds only KWin can fail
// here, with `error` set by kwin_copy().
std::vector<std::string> command(CompositorKind kind, const CompositorOptions &o, const std::string &dir,
                                 const std::string &session, std::string &error) {
    const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    switch (kind) {
    case CompositorKind::kwin: {
        const std::string kwin = kwin_copy(dir, error);
        if (kwin.empty()) return {};
        // dbus-run-session gives KWin a session bus of its own, which ends when KWin does.
        std::vector<std::string> argv{"dbus-run-session",
                                      "--",
                                      kwin,
                                      "--virtual",
                                      "--width",
                                      std::to_string(o.width),
                                      "--height",
                                      std::to_string(o.height),
                                      "--output-count",
                                      std::to_string(o.outputs),
                                      "--socket",
                                      kSocket,
                                      "--no-lockscreen"};
        if (o.xwayland) argv.emplace_back("--xwayland");
        argv.insert(argv.end(), {"--exit-with-session", session});
        return argv;
    }
    case CompositorKind::phoc:
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before phoc reads it. With the default options it holds xwayland=false and mode=640x480.
        std::ofstream(dir + "/phoc.ini") << "[core]\nxwayland=" << (o.xwayland ? "true" : "false")
                                         << "\n[output:HEADLESS-1]\nmode=" << size << "\n";
        return {"phoc", "-C", dir + "/phoc.ini", "-E", session};
    case CompositorKind::mutter: {
        std::vector<std::string> argv{"dbus-run-session",
                                      "--",
                                      "mutter",
                                      "--headless",
                                      "--wayland",
                                      "--virtual-monitor",
                                      size,
                                      std::string("--wayland-display=") + kSocket};
        // The reverse of the other kinds: mutter brings up X support unless told not to, so the
        // option is added when XWayland is not wanted.
        if (!o.xwayland) argv.emplace_back("--no-x11");
        argv.insert(argv.end(), {"--", session});
        return argv;
    }
    case CompositorKind::weston: {
        // weston finds its session in this file, not on the command line. watch=true makes it end
        // when the session does, and idle-time=0 keeps it from going idle during a long test.
        std::ofstream(dir + "/weston.ini") << "[core]\nidle-time=0\n[autolaunch]\npath=" << session << "\nwatch=true\n";
        std::vector<std::string> argv{"weston",
                                      "--backend=headless-backend.so",
                                      std::string("--socket=") + kSocket,
                                      "--width=" + std::to_string(o.width),
                                      "--height=" + std::to_string(o.height),
                                      "--config=" + dir + "/weston.ini"};
        if (o.xwayland) argv.emplace_back("--xwayland");
        return argv;
    }
    }
    return {};
}

// Has to agree with what command() runs for the same kind, dbus-run-session included; otherwise
// missing() passes a compositor that then fails to start.
std::vector<std::string> programs(CompositorKind kind) {
    switch (kind) {
    case CompositorKind::kwin: return {"kwin_wayland", "dbus-run-session"};
    case CompositorKind::phoc: return {"phoc"};
    case CompositorKind::mutter: return {"mutter", "dbus-run-session"};
    case CompositorKind::weston: return {"weston"};
    }
    return {};
}

// The settings of the session's environment whose names start so.
std::vector<std::string> settings(const std::string &environment, const std::vector<std::string> &names) {
    std::vector<std::string> out;
    std::istringstream lines(environment);
    std::string line;
    // The name must stand at the start of the line and be followed by "=": DISPLAY takes
    // "DISPLAY=:1" but not "WAYLAND_DISPLAY=wayland-1".
    while (std::getline(lines, line))
        for (const std::string &name : names)
            if (line.rfind(name + "=", 0) == 0) out.push_back(line);
    return out;
}

std::string last_lines(const std::string &text, int count) {
    size_t at = text.size();
    // Makes one search more than `count`, as the first finds the newline that ends the text. For
    // "a\nb\nc\n" and a count of 1 it stops at 5, then at 3, and the result is "c\n".
    for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

const char *Compositor::name(CompositorKind kind) {
    switch (kind) {
    case CompositorKind::kwin: return "kwin";
    case CompositorKind::phoc: return "phoc";
    case CompositorKind::mutter: return "mutter";
    case CompositorKind::weston: return "weston";
    }
    return "";
}

std::string Compositor::missing(CompositorKind kind) {
    const std::string tool = missing_tool(programs(kind));
    return tool.empty() ? "" : tool + " is not installed";
}

std::unique_ptr<Compositor> Compositor::start(CompositorKind kind, const CompositorOptions &options,
                                              std::string &error) {
    std::unique_ptr<Compositor> c(new Compositor());
    c->kind_ = kind;
    // mkdtemp replaces the six X in place, so the string must be writable, and `dir` is the real
    // name only after the call.
    std::string dir =
        (std::filesystem::temp_directory_path() / (std::string("voltrim-") + name(kind) + "-XXXXXX")).string();
    if (!mkdtemp(dir.data())) {
        error = std::string("cannot make a runtime folder for ") + name(kind);
        return nullptr;
    }
    // Set before the later steps can fail: each return of nullptr from here on destroys `c`, whose
    // destructor ends the process, if there is one, and removes this folder.
    c->dir_ = dir;
    chmod(dir.c_str(), 0700);
    const std::string session = write_session(dir);
    // The test for an empty command must come before timeout is put in front, since argv is never
    // empty after that.
    std::vector<std::string> argv = command(kind, options, dir, session, error);
    if (argv.empty()) return nullptr;
    // Bounded, as a test that crashes leaves what the bus started.
    argv.insert(argv.begin(), {"timeout", "900"});
    // Home and the XDG folders point into the new folder, so the user's own settings do not shape
    // the result. The last argument asks for a process group: the direct child is timeout, and a
    // signal has to reach the bus, the compositor and the session below it too.
    c->process_ = Process::start(
        argv,
        {"XDG_RUNTIME_DIR=" + dir, "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
         "XDG_DATA_HOME=" + dir + "/data", "XDG_CACHE_HOME=" + dir + "/cache", "GSETTINGS_BACKEND=memory",
         "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1", "KWIN_COMPOSE=Q",
         // KWin offers its fake input only to clients it trusts.
         "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"},
        dir + "/compositor.out", dir + "/compositor.err", error, true);
    if (!c->process_) return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Stops early when the process has ended, so a compositor that fails at once does not cost the
    // full minute.
    while (std::chrono::steady_clock::now() < deadline && c->process_->running()) {
        if (std::filesystem::exists(dir + "/ready")) {
            const std::string environment = voltrim_test::file_text(dir + "/ready");
            // Not every compositor takes the socket's name from its command line.
            for (const std::string &s : settings(environment, {"WAYLAND_DISPLAY"})) c->socket_ = s.substr(16);
            // Process::start() drops the test's own DISPLAY, so one found here was set for this
            // session.
            if (options.xwayland) c->x_env_ = settings(environment, {"DISPLAY", "XAUTHORITY"});
            if (options.xwayland && c->x_env_.empty()) {
                error = std::string(name(kind)) + " started no XWayland (" + dir + "/compositor.err)";
                return nullptr;
            }
            return c;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The end of the log is copied into the message now, because the folder goes with `c` on
    // return.
    error = std::string(name(kind)) + " did not come up in " + dir + ": " + last_lines(c->log(), 3);
    return nullptr;
}

// Ended as a session ends, so that its XWayland takes its lock files with it.
Compositor::~Compositor() { stop_server(process_, dir_, 5s); }

// The socket is given as a full path: "wayland-1" becomes that name inside the folder, while a
// name that already starts with "/" is passed on as it is.
std::vector<std::string> Compositor::env() const {
    return {"XDG_RUNTIME_DIR=" + dir_,
            "WAYLAND_DISPLAY=" + (socket_.rfind('/', 0) == 0 ? socket_ : dir_ + "/" + socket_)};
}

std::string Compositor::log() const { return voltrim_test::file_text(dir_ + "/compositor.err"); }

}  // namespace voltrim_test
