// Where the fixture trees of power-supply folders are.
#pragma once

#include <string>

namespace plat::test {

inline std::string fixture(const std::string &tree) { return std::string(VOLTRIM_POWER_FIXTURES) + "/" + tree; }

}  // namespace plat::test
