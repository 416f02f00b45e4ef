// Decoding of device-independent bitmaps, the form bitmap resources take.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/surface.h"

namespace plat {

// Largest width or height accepted, and largest pixel count: no bitmap of a
// handheld comes near them, and they keep hostile headers from asking for
// gigabytes.
constexpr int kDibMaxSide = 16384;
constexpr int64_t kDibMaxPixels = int64_t{1} << 24;

// A .bmp file (from its 'BM' header) or a bare bitmap starting with its info
// header (40 bytes, or the 108- and 124-byte later forms). Uncompressed 1, 4,
// 8 and 24 bits per pixel, rows bottom-up or top-down. A 1-bit image whose
// palette is black then white gives a monochrome surface; all others give
// colour. Anything malformed, truncated, compressed or of another depth
// gives nullopt, with the reason in `why` when it is given.
[[nodiscard]] std::optional<Surface> decode_dib(std::span<const uint8_t> bytes, std::string *why = nullptr);

}  // namespace plat
