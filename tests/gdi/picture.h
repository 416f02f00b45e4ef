// Surfaces as small text pictures, so an expected result reads like the
// pixels it stands for and a failure prints what was drawn.
#pragma once

#include <map>
#include <string>

#include "core/surface.h"

namespace test {

// One line per row; colours missing from `keys` show as '?'.
inline std::string picture(const plat::Surface &s, const std::map<plat::Pixel, char> &keys) {
    std::string out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const auto it = keys.find(s.at(x, y));
            out += it == keys.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

}  // namespace test
