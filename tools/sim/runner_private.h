// What the runner's two halves (actions, expectations) share.
#pragma once

#include <string>

#include "crt/wstr.h"

namespace sim {

// A command that cannot be carried out: the scenario is wrong, not the
// program. The run stops with kBadScenario.
struct Stop {
    std::string what;
    int line = 0;  // the line at fault when not the one running
};

[[noreturn]] inline void stop(std::string what, int line = 0) { throw Stop{std::move(what), line}; }

inline std::string in_quotes(const std::u16string &s) { return "\"" + plat::utf8_from_utf16(s) + "\""; }

}  // namespace sim
