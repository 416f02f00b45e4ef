// Reading a scenario file into commands, checking every line before
// anything runs.
#pragma once

#include <optional>
#include <string>

#include "scenario.h"

namespace sim {

// nullopt with `error` as "FILE:LINE: what is wrong" (or "FILE: cannot
// read: reason").
std::optional<Scenario> parse_scenario(const std::string &file, std::string &error);

}  // namespace sim
