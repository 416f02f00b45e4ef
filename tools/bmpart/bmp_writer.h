// Writes art as the .bmp files the resource script names: a 14-byte file
// header, a 40-byte info header, the palette, rows bottom-up padded to four
// bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "art.h"

namespace bmpart {

std::vector<uint8_t> encode_bmp(const Art &art);

}  // namespace bmpart
