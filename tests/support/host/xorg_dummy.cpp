/*
 * Runs Xorg on the dummy driver from a private temporary folder that holds its configuration and
 * log. A test asks unavailable() first, then start(), which writes the configuration and leaves
 * the launch and the wait to start_x_server. The returned object owns both the server and the
 * folder, and its destructor ends the one before removing the other.
 */
#include "xorg_dummy.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "process.h"
#include "x_server.h"

namespace voltrim_test {

namespace {

constexpr char kDummyDriver[] = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// No input devices: the tests type and click through XTest.
std::string config(int width, int height) {
    // VideoRam is in kilobytes and has to hold the whole Virtual size: 3840 x 2160 at four bytes a
    // pixel takes 32400 of the 256000.
    std::ostringstream c;
    c << "Section \"ServerFlags\"\n"
         "  Option \"AutoAddDevices\" \"false\"\n"
         "  Option \"AutoEnableDevices\" \"false\"\n"
         "  Option \"DontVTSwitch\" \"true\"\n"
         "EndSection\n"
         "Section \"Device\"\n"
         "  Identifier \"dummy\"\n"
         "  Driver \"dummy\"\n"
         "  VideoRam 256000\n"
         "EndSection\n"
         "Section \"Monitor\"\n"
         "  Identifier \"monitor\"\n"
         "  HorizSync 5.0-1000.0\n"
         "  VertRefresh 5.0-200.0\n"
         "EndSection\n"
         "Section \"Screen\"\n"
         "  Identifier \"screen\"\n"
         "  Device \"dummy\"\n"
         "  Monitor \"monitor\"\n"
         "  DefaultDepth 24\n"
         "  SubSection \"Display\"\n"
         "    Depth 24\n"
         "    Modes \"640x480\"\n"
         "    Virtual "
      << width << " " << height
      << "\n"
         "  EndSubSection\n"
         "EndSection\n";
    return c.str();
}

// The lines of the log that say why it stopped.
std::string errors_in(const std::string &log) {
    // A log that was never written reads as having no lines, and so gives the "no errors" text.
    // The size test drops lines that hold nothing but the (EE) mark.
    std::ifstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("(EE)", 0) == 0 && line.size() > 5) out += "\n  " + line;
    return out.empty() ? " (no errors in its log)" : out;
}

}  // namespace

std::string XorgDummy::unavailable() {
    if (!on_path("Xorg")) return "Xorg is not installed (xserver-xorg-core)";
    if (!std::filesystem::exists(kDummyDriver))
        return "Xorg's dummy driver is not installed (xserver-xorg-video-dummy)";
    if (geteuid() != 0) return "Xorg runs a test's own configuration only as root";
    // Its Linux console code opens it even for the dummy driver; containers
    // often have none.
    if (!std::filesystem::exists("/dev/tty0")) return "Xorg needs a Linux console, /dev/tty0, and there is none here";
    return "";
}

std::unique_ptr<XorgDummy> XorgDummy::start(int width, int height, std::string &error) {
    // mkdtemp replaces the six X's in place, so dir holds the real name afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "voltrim-xorg-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error = "cannot make a folder for Xorg's configuration: " + dir;
        return nullptr;
    }
    // Left empty on purpose: named by -configdir, it takes the place of the machine's own
    // configuration folder, whose settings would otherwise be merged in.
    std::filesystem::create_directories(dir + "/conf.d");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(dir + "/xorg.conf") << config(width, height);
    const std::string log = dir + "/Xorg.log";
    // Each server would otherwise take a virtual console of its own and switch
    // to it, stopping the one before: tests run side by side.
    auto started = start_x_server({"Xorg", "-noreset", "-nolisten", "tcp", "-sharevts", "-novtswitch", "-keeptty",
                                   "-config", dir + "/xorg.conf", "-configdir", dir + "/conf.d", "-logfile", log},
                                  error);
    if (!started) {
        // Replaces the message from start_x_server with the server's own errors. The log must be
        // read before its folder is removed.
        error = "Xorg with the dummy driver did not come up:" + errors_in(log);
        std::filesystem::remove_all(dir);
        return nullptr;
    }
    return std::unique_ptr<XorgDummy>(new XorgDummy(started->pid, started->display, dir));
}

XorgDummy::~XorgDummy() {
    // The server goes first, as it keeps its log open in the folder.
    stop_x_server(pid_);
    std::filesystem::remove_all(dir_);
}

}  // namespace voltrim_test
