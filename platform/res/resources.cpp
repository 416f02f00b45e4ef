#include "res/resources.h"

#include "crt/wstr.h"

namespace plat {

// Names and types, like the device's, are found whatever their ASCII case.
const EmbeddedResource *find_resource(std::span<const EmbeddedResource> table, std::u16string_view name,
                                      std::u16string_view type) {
    for (const EmbeddedResource &r : table)
        if (same_ignoring_case(r.name, name) && same_ignoring_case(r.type, type)) return &r;
    return nullptr;
}

}  // namespace plat
