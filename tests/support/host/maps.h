// Which libraries a running process has mapped, from /proc/PID/maps.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace voltrim_test {

// Those of `names` (each a part of a file name, "libX11") that `pid` maps,
// sorted, each once.
inline std::vector<std::string> mapped_of(pid_t pid, std::initializer_list<const char *> names) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line))
        for (const char *name : names)
            if (line.find(name) != std::string::npos && std::find(found.begin(), found.end(), name) == found.end())
                found.push_back(name);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace voltrim_test
