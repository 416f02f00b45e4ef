// Text pixel art: the readable source of the program's bitmaps.
//
// A file holds a header, then the pixels:
//   # any comment line
//   size <width> <height>
//   bits <1|4|8>
//   colour <char> <RRGGBB> [name]     one per palette entry, in palette order
//   pixels
//   <height lines of exactly width characters, top row first>
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bmpart {

struct Colour {
    char key = 0;
    uint32_t rgb = 0;  // 0x00RRGGBB
};

struct Art {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<Colour> palette;
    std::vector<uint8_t> index;  // palette index per pixel, rows top-down

    uint8_t at(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

// nullopt with `error` as "<name>:<line>: what is wrong".
[[nodiscard]] std::optional<Art> parse_art(std::string_view text, const std::string &name, std::string &error);
[[nodiscard]] std::optional<Art> load_art(const std::string &path, std::string &error);

}  // namespace bmpart
