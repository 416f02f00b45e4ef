/*
 * Checks three conversions between UTF-16, UTF-8 and Latin-1 against exact bytes. A table of cases
 * drives utf8_from_utf16, while plain tests cover the two Latin-1 functions, one of which can
 * refuse its input.
 */
#include <gtest/gtest.h>

#include "text_encoding.h"

namespace plat::x11 {
namespace {

struct Utf8Case {
    const char *what;
    std::u16string in;
    std::string out;
};
void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.what; }

class Utf8FromUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8FromUtf16, Converts) { EXPECT_EQ(utf8_from_utf16(GetParam().in), GetParam().out); }

// Each lone surrogate becomes U+FFFD, bytes EF BF BD, and its neighbours survive. The three_bytes
// literal is split because \x94b would read the b as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromUtf16,
    ::testing::Values(Utf8Case{"ascii", u"EdStatusPower", "EdStatusPower"}, Utf8Case{"empty", u"", ""},
                      Utf8Case{"two_bytes", u"gr\u00fcn", "gr\xc3\xbcn"},
                      Utf8Case{"three_bytes", u"a\u2014b",
                               "a\xe2\x80\x94"
                               "b"},
                      Utf8Case{"surrogate_pair", u"\U0001F50B", "\xf0\x9f\x94\x8b"},
                      Utf8Case{"lone_high_surrogate", std::u16string{u'x', char16_t(0xD83D), u'y'}, "x\xef\xbf\xbdy"},
                      Utf8Case{"lone_low_surrogate", std::u16string{char16_t(0xDD0B)}, "\xef\xbf\xbd"},
                      Utf8Case{"high_surrogate_at_end", std::u16string{u'a', char16_t(0xD83D)}, "a\xef\xbf\xbd"}),
    [](const auto &info) { return std::string(info.param.what); });

// U+00FF is the last code that fits in one byte and U+0100 the first refused; one such character
// makes the whole result nullopt.
TEST(Latin1FromUtf16, KeepsLatin1AndRefusesBeyond) {
    EXPECT_EQ(latin1_from_utf16(u"gr\u00fcn \u00ff"), std::optional<std::string>("gr\xfcn \xff"));
    EXPECT_EQ(latin1_from_utf16(u"Akku \u2014"), std::nullopt);
    EXPECT_EQ(latin1_from_utf16(u"\u0100"), std::nullopt);
}

TEST(Utf8FromLatin1, WidensHighBytes) {
    EXPECT_EQ(utf8_from_latin1("gr\xfcn"), "gr\xc3\xbcn");
    EXPECT_EQ(utf8_from_latin1("\xff"), "\xc3\xbf");
    EXPECT_EQ(utf8_from_latin1("plain"), "plain");
}

}  // namespace
}  // namespace plat::x11
