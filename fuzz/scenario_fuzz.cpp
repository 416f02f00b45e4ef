// The simulator's scenario parser: any text gives commands or an error at
// its line, and never runs anything.
#include <cstdint>
#include <string_view>

#include "parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    const auto scenario = sim::parse_scenario_text("fuzz.sim", {reinterpret_cast<const char *>(data), size}, error);
    // A refusal names the file and the line at fault.
    if (!scenario && error.rfind("fuzz.sim:", 0) != 0) __builtin_trap();
    return 0;
}
