// Where a file a scenario writes goes: inside the output folder, always.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// The path to write `file` (as the scenario names it) under `folder`,
// making the folders on the way. A name that is absolute or leads out of
// the folder (`../x.png`, or through a symbolic link) stops the run.
std::string confined_output_path(const std::filesystem::path &folder, const std::string &file);

}  // namespace sim
