// The trace parser: any text gives readings or an error at its line.
#include <cstdint>
#include <string_view>

#include "power/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    const auto t = plat::parse_trace({reinterpret_cast<const char *>(data), size}, "trace.csv", error);
    if (t) {
        SYSTEM_POWER_STATUS_EX2 s{};
        for (plat::Millis at : {plat::Millis{0}, plat::Millis{1000}, plat::Millis{1} << 40}) t->read(s, at);
    } else if (error.size() > 400) {
        __builtin_trap();  // a message quotes only a short prefix of what was wrong
    }
    return 0;
}
