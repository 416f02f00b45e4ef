// The window managers the desktop tests run under, each as a user would
// start it, with a configuration of the test's own where the default would
// ask questions or show a panel of its own at the top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace voltrim_test {

// Why `name` cannot run here ("" when it can): its program is missing.
std::string window_manager_missing(const std::string &name);

// Starts it on `display`, keeping its files (home, configuration, output)
// in `dir`. Whether it has taken the screen is for the caller to see.
std::unique_ptr<Process> start_window_manager(const std::string &name, const std::string &display,
                                              const std::string &dir, std::string &error);

}  // namespace voltrim_test
