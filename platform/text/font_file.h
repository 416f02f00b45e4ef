// Which font file the system offers for the layer's text.
#pragma once

#include <optional>
#include <string>

namespace plat {

struct FontFile {
    std::string path;
    int index = 0;  // face within a collection file
};

// fontconfig's choice for sans-serif, DejaVu Sans as the fallback family,
// read from the configuration in force now (FONTCONFIG_FILE included).
// Without one, `why` says what was missing.
[[nodiscard]] std::optional<FontFile> find_system_font(std::string &why);

}  // namespace plat
