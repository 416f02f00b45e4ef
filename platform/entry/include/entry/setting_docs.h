// The one list of the layer's settings, for --help and the manual page.
// A new setting gets a row here (and its reading in settings.cpp).
#pragma once

#include <span>

namespace plat {

struct SettingDoc {
    const char *name;
    const char *meaning;
    const char *fallback;  // what holds when it is unset
};

std::span<const SettingDoc> setting_docs();

// Where the battery is read from unless a setting says otherwise.
inline constexpr char kDefaultPowerRoot[] = "/sys/class/power_supply";

}  // namespace plat
