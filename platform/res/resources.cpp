#include "res/resources.h"

namespace plat {

namespace {
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool same_name(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}
}  // namespace

const EmbeddedResource *find_resource(std::span<const EmbeddedResource> table, std::u16string_view name,
                                      std::u16string_view type) {
    for (const EmbeddedResource &r : table)
        if (same_name(r.name, name) && same_name(r.type, type)) return &r;
    return nullptr;
}

}  // namespace plat
