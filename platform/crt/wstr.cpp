/*
 * Converts text between UTF-8 and UTF-16, one code point at a time, and adds two small helpers for
 * UTF-16 strings. Each direction pairs a decoder with an appender: bytes are checked in
 * utf16_from_utf8 and go out through append_utf16, while units are read by next_code_point and go
 * out through append_utf8. Malformed input does not stop a conversion: it becomes kReplacementChar
 * and reading goes on behind it.
 */
#include "crt/wstr.h"

namespace plat {

namespace {

// Expects c to be at most 0x10FFFF; anything larger would push the first unit out of the high
// surrogate range.
void append_utf16(std::u16string &out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // The 20 bits left after the subtraction are split ten and ten: 0x1F600 becomes 0xF600,
        // which gives 0xD83D and 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

void append_utf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string out;
    // No sequence yields more units than it has bytes (four bytes make two units), so this one
    // reservation is enough.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The second byte's range depends on the lead: that is what shuts out
        // overlong forms, encoded surrogates and values past U+10FFFF.
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the replacement
        // along with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, c = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, c = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size()) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[j]);
            // The offending byte is not consumed: in E2 82 41 the first two bytes become one
            // replacement and 41 is then read again as a plain A.
            if (b < lo || b > hi) {
                ok = false;
                break;
            }
            lo = 0x80, hi = 0xBF;
            c = (c << 6) | (b & 0x3F);
        }
        if (ok) {
            append_utf16(out, c);
        } else {
            out.push_back(kReplacementChar);
        }
        i = j;
    }
    return out;
}

// The caller must keep `at` below text.size(); it moves on by two for a surrogate pair and by one
// otherwise, so a loop on it ends.
char32_t next_code_point(std::u16string_view text, size_t &at) {
    const char32_t c = text[at++];
    if (is_high_surrogate(c) && at < text.size() && is_low_surrogate(text[at])) {
        const char32_t low = text[at++];
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    if (is_high_surrogate(c) || is_low_surrogate(c)) return kReplacementChar;
    return c;
}

std::string utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) append_utf8(out, next_code_point(text, i));
    return out;
}

size_t wstr_len(const char16_t *text) {
    if (!text) return 0;
    return std::char_traits<char16_t>::length(text);
}

bool same_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    // Only a to z are folded, so accented letters must match exactly.
    auto up = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

}  // namespace plat
