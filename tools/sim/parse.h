// Reading a scenario file into commands, checking every line before
// anything runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "scenario.h"

namespace sim {

// Far beyond any scenario a person writes or a script makes.
constexpr size_t kMaxScenarioBytes = size_t{1} << 20;

// nullopt with `error` as "FILE:LINE: what is wrong" (or "FILE: cannot
// read: reason", "FILE: not a regular file", "FILE: too large (limit
// 1 MiB)").
[[nodiscard]] std::optional<Scenario> parse_scenario(const std::string &file, std::string &error);
// The same for a scenario's text, with `file` naming it (and its folder).
[[nodiscard]] std::optional<Scenario> parse_scenario_text(const std::string &file, std::string_view text,
                                                          std::string &error);

}  // namespace sim
