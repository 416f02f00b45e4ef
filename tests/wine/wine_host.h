// What running the Windows build under Wine takes: where the builds are, and
// a Wine prefix in the build folder. Nothing here knows the gauge.
#pragma once

#include <string>
#include <vector>

#include "process.h"
#include "xvfb.h"

namespace voltrim_wine {

using voltrim_test::milliseconds;
using voltrim_test::missing_tool;
using voltrim_test::Outcome;
using voltrim_test::Process;
using voltrim_test::run;
using voltrim_test::Xvfb;

// Where the builds are (set by the build).
std::string windows_program();  // the gauge, built for Windows
std::string windows_probe();    // the power probe, built for Windows
std::string linux_program();    // the gauge on our layer
std::string prefix_dir();

// Wine's settings for a run: the build's prefix, no debug output, no
// prompts to download the .NET and HTML add-ons. `display` may be "".
std::vector<std::string> wine_env(const std::string &display);

// Creates the prefix on first use (under a lock, so runs side by side do
// not both create it) and ends whatever an earlier run left in it.
[[nodiscard]] bool prepare_prefix(std::string &error);
// Ends every process of the prefix, ours all, and waits for them.
void end_wine_processes();

// The name a Windows program gives the file at this absolute path: Wine
// maps drive Z: to the root of the file system.
std::string windows_path(const std::string &unix_path);

// A folder for one test's files, under the build's test artifacts.
std::string artifact_dir(const std::string &test_name);

}  // namespace voltrim_wine
