// The layer's own command line. The program takes none, so all there is
// to answer is --help and --version, before the program starts.
#pragma once

#include <optional>

namespace plat {

// What --help says the program is, before the settings: the gauge's words
// unless another program on the layer has its own.
inline constexpr char kGaugeAbout[] =
    "Voltrim, a battery gauge in the top-right corner of the screen; tap it for its menu.";

// The exit code when the command line is answered here (0 for --help and
// --version, 2 for anything else), or nothing when there is none to answer
// and the program should start.
std::optional<int> answer_command_line(int argc, char **argv, const char *about = kGaugeAbout);

}  // namespace plat
