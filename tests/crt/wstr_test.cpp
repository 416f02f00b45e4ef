/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, and the length count for
 * 16-bit strings. Each direction has a table of input and exact output, in which malformed input
 * is never refused but turned into U+FFFD replacements. A round trip then ties the two directions
 * together.
 */
#include "crt/wstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::utf16_from_utf8;
using plat::utf8_from_utf16;

struct Utf8Case {
    const char *name;
    // Both texts are string objects and not pointers, because a length is needed to carry the
    // embedded_nul row past its zero.
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.name; }

class FromUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(FromUtf8, Decodes) { EXPECT_EQ(utf16_from_utf8(GetParam().utf8), GetParam().utf16); }

// The number of replacements matters. A sequence that starts well and is cut short becomes one: E2
// 82 before z gives a single U+FFFD, and the z survives. Bytes that can never begin a valid
// sequence are replaced one by one: after E0 an 80 is not allowed, so E0 80 AF gives three. The
// invalid_lead literal is split because "\xFFa" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Table, FromUtf8,
                         testing::Values(Utf8Case{"empty", "", u""}, Utf8Case{"ascii", "Exit", u"Exit"},
                                         Utf8Case{"two_bytes", "caf\xC3\xA9", u"caf\u00e9"},
                                         Utf8Case{"three_bytes", "\xE2\x82\xAC", u"\u20ac"},
                                         Utf8Case{"four_bytes_make_a_pair", "\xF0\x9F\x94\x8B", u"\U0001F50B"},
                                         Utf8Case{"highest_code_point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                                         Utf8Case{"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                                         Utf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                                         Utf8Case{"cut_sequence_is_one_replacement", "a\xE2\x82z", u"a\uFFFDz"},
                                         Utf8Case{"cut_at_end", "a\xF0\x9F\x94", u"a\uFFFD"},
                                         Utf8Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                         Utf8Case{"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case{"past_10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case{"invalid_lead",
                                                  "\xFF"
                                                  "a",
                                                  u"\uFFFDa"}),
                         [](const testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

struct Utf16Case {
    const char *name;
    std::u16string utf16;
    std::string utf8;
};

void PrintTo(const Utf16Case &c, std::ostream *os) { *os << c.name; }

class FromUtf16 : public testing::TestWithParam<Utf16Case> {};

TEST_P(FromUtf16, Encodes) { EXPECT_EQ(utf8_from_utf16(GetParam().utf16), GetParam().utf8); }

INSTANTIATE_TEST_SUITE_P(Table, FromUtf16,
                         testing::Values(Utf16Case{"empty", u"", ""}, Utf16Case{"ascii", u"About", "About"},
                                         Utf16Case{"two_bytes", u"\u00e9", "\xC3\xA9"},
                                         Utf16Case{"three_bytes", u"\uFFFF", "\xEF\xBF\xBF"},
                                         Utf16Case{"pair", u"\U0001F50B", "\xF0\x9F\x94\x8B"},
                                         Utf16Case{"lone_high_at_end", u"a\xD83D", "a\xEF\xBF\xBD"},
                                         Utf16Case{"lone_low", u"\xDC0Bz", "\xEF\xBF\xBDz"},
                                         Utf16Case{"high_then_no_low", u"\xD83Dz", "\xEF\xBF\xBDz"},
                                         Utf16Case{"two_highs", u"\xD83D\xD83D\xDD0B", "\xEF\xBF\xBD\xF0\x9F\x94\x8B"}),
                         [](const testing::TestParamInfo<Utf16Case> &info) { return std::string(info.param.name); });

// Holds only for well-formed text, since an unpaired half would come back as U+FFFD. The sample
// has characters of one, two, three and four UTF-8 bytes.
TEST(Utf, RoundTripKeepsValidText) {
    const std::u16string text = u"Bttery Status \u00e9\u20ac\U0001F50B\U0010FFFF";
    EXPECT_EQ(utf16_from_utf8(utf8_from_utf16(text)), text);
}

// A null pointer counts as an empty string, and a character outside the 16-bit range counts as
// two.
TEST(WstrLen, CountsCodeUnits) {
    EXPECT_EQ(plat::wstr_len(nullptr), 0u);
    EXPECT_EQ(plat::wstr_len(u""), 0u);
    EXPECT_EQ(plat::wstr_len(u"Exit"), 4u);
    EXPECT_EQ(plat::wstr_len(u"\U0001F50B"), 2u);
}

}  // namespace
