// A power supply's uevent as the kernel (or a hostile tree) gives it.
#include <cstdint>
#include <string_view>

#include "sysfs_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    plat::SupplyValues values;
    plat::parse_uevent(text, values);
    // And each line's value as an attribute file would hold it.
    plat::SupplyValues attributes;
    for (int p = 0; p < plat::kPropCount; ++p) attributes.set(static_cast<plat::Prop>(p), text);
    return 0;
}
