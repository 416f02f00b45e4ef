// UTF-16 strings as the program hands them over, and the UTF-8 that Linux,
// FreeType and the terminal want.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

constexpr char32_t kReplacementChar = 0xFFFD;

// Bad input never stops a conversion: each ill-formed piece becomes U+FFFD
// (for UTF-8, one per maximal ill-formed subpart, as Unicode recommends).
std::u16string utf16_from_utf8(std::string_view text);
std::string utf8_from_utf16(std::u16string_view text);

// The code point that starts at `at`, moving `at` past it; a lone surrogate
// gives U+FFFD and moves one unit. `at` must be inside `text`.
char32_t next_code_point(std::u16string_view text, size_t &at);

// Length of a terminated wide string; a null pointer counts as empty.
size_t wstr_len(const char16_t *text);

// Names of classes and titles of windows are found whatever their case;
// this folds ASCII letters, which is all any of them here use.
bool same_ignoring_case(std::u16string_view a, std::u16string_view b);

constexpr bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace plat
