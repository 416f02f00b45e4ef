// Resources built into the program's binary from its resource script.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace plat {

struct EmbeddedResource {
    std::u16string_view name;  // as the script names it, e.g. u"BAT"
    std::u16string_view type;  // u"BITMAP"
    std::span<const unsigned char> data;
};

// Defined by the code the build generates from the resource script; only
// programs that have a script link it.
std::span<const EmbeddedResource> program_resources();

// Names compare without regard to ASCII case, as resource names do.
const EmbeddedResource *find_resource(std::span<const EmbeddedResource> table, std::u16string_view name,
                                      std::u16string_view type);

}  // namespace plat
