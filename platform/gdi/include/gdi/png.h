// PNG files of surfaces: screenshots out, reference pictures in.
#pragma once

#include <optional>
#include <string>

#include "core/geometry.h"
#include "core/surface.h"

namespace plat {

constexpr int kPngMaxScale = 64;

// Writes `area` of the surface (it must lie inside it), each pixel as a
// scale x scale block of 8-bit RGB. On failure returns false with `error`
// naming the file and what went wrong.
[[nodiscard]] bool write_png(const std::string &path, const Surface &s, const Rect &area, int scale,
                             std::string &error);

// Reads any PNG libpng reads as a colour surface. Transparency is laid over
// white, the background of every window here. nullopt with `error` naming
// the file on failure.
[[nodiscard]] std::optional<Surface> read_png(const std::string &path, std::string &error);

}  // namespace plat
