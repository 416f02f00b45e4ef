/*
 * Joins UTF-16 units into whole characters and writes each as one to four UTF-8 bytes. Latin-1
 * needs no table in either direction, because its byte values are the first 256 code points.
 */
#include "text_encoding.h"

namespace plat::x11 {

namespace {

void append_utf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i then keeps the low half from being read again as unpaired.
            char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            append_utf8(out, c);
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            append_utf8(out, U'\uFFFD');
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::optional<std::string> latin1_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        // One character out of range rejects the whole string, so no partial text is returned.
        if (u > 0xFF) return std::nullopt;
        out += static_cast<char>(u);
    }
    return out;
}

std::string utf8_from_latin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Without the cast a signed char from 0x80 up would turn into a huge code point; 0xE9 becomes
    // C3 A9.
    for (char c : text) append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace plat::x11
