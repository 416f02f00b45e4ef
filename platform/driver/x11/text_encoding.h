// The encodings X properties use for names: the layer's strings are UTF-16,
// _NET_WM_NAME is UTF-8 and a plain WM_NAME is Latin-1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::x11 {

// An unpaired surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);
// Nothing when a character lies beyond U+00FF.
std::optional<std::string> latin1_from_utf16(std::u16string_view text);
std::string utf8_from_latin1(std::string_view text);

}  // namespace plat::x11
