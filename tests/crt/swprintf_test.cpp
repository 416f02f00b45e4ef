/*
 * Runs swprintf on 16-bit text and checks three things at once: the text left in the buffer, the
 * returned length or -1, and that units the call had no business writing are untouched. The table
 * suites cover conversions, truncation and malformed formats by handing one row at a time to a
 * shared test body. The single tests cover calls that need their own setup, such as a null
 * argument or an unterminated string. Each test body fills a fresh buffer of its own, so the order
 * of tests does not matter.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

// Not zero, so an untouched unit can never pass for a terminator.
constexpr char16_t kSentinel = 0xABCD;

// A buffer full of sentinels, so a missing terminator or a write past the
// count shows.
struct Buffer {
    std::array<WCHAR, 64> units;
    Buffer() { units.fill(kSentinel); }
    WCHAR *data() { return units.data(); }
    // Reads up to the first zero unit, so it needs a buffer that the call under test has
    // terminated. The tests for a count of zero and for a null format look at `units` directly
    // instead.
    std::u16string text() const { return std::u16string(units.data()); }
};

struct Case {
    const char *name;
    const char16_t *expected;
    // Rows differ in the number and types of their arguments, which a table cannot hold, so each
    // row carries a function that makes the whole call and takes only the buffer and the count.
    int (*format)(WCHAR *, size_t);
};

// Names, not bytes, in test listings and failures.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class SwprintfFormats : public testing::TestWithParam<Case> {};

TEST_P(SwprintfFormats, WritesExpectedTextAndReturnsItsLength) {
    const Case &c = GetParam();
    Buffer buf;
    // The count is 56 of the 64 units, so eight units beyond it still hold sentinels. The longest
    // row, status_box, needs 48 units and a terminator.
    const int n = c.format(buf.data(), buf.units.size() - 8);
    const std::u16string expected = c.expected;
    EXPECT_EQ(buf.text(), expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    // The terminator sits at index size() and the first untouched unit right after it. For "-12"
    // the zero is at index 3 and the sentinel is expected at index 4.
    EXPECT_EQ(buf.units[expected.size() + 1], kSentinel) << "wrote past the terminator";
}

// The variadic part is the format followed by its arguments. The lambda captures nothing, which is
// what lets it convert to the plain function pointer in Case, so the arguments must be constants
// and not local variables.
#define CASE(name, expected, ...)                                                      \
    Case {                                                                             \
        name, expected, [](WCHAR *b, size_t n) { return swprintf(b, n, __VA_ARGS__); } \
    }

// Several rows fix how options combine. With "%5.3d" and 7, the precision first gives 007 and the
// width then pads it with spaces to five; a zero flag changes nothing once there is a precision. A
// precision of 0 prints no digits for the value 0, yet "%+.0d" still prints the sign. A star width
// of -5 means left-aligned in five, while a star precision of -1 counts as no precision. "%hd"
// keeps the low 16 bits, so 0xFFFF reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Table, SwprintfFormats,
    testing::Values(CASE("plain", u"no directives", u"no directives"), CASE("empty", u"", u""),
                    CASE("percent", u"50%", u"%d%%", 50), CASE("d", u"3987", u"%d", 3987),
                    CASE("i", u"-12", u"%i", -12), CASE("negative", u"-3987 mV", u"%d mV", -3987),
                    CASE("int_min", u"-2147483648", u"%d", INT_MIN), CASE("int_max", u"2147483647", u"%d", INT_MAX),
                    CASE("zero", u"0", u"%d", 0), CASE("u_max", u"4294967295", u"%u", 0xFFFFFFFFu),
                    CASE("u_of_negative", u"4294967295", u"%u", -1), CASE("x", u"beef", u"%x", 0xBEEF),
                    CASE("X", u"DEADBEEF", u"%X", 0xDEADBEEFu), CASE("width", u"   42", u"%5d", 42),
                    CASE("width_too_small", u"12345", u"%3d", 12345), CASE("left", u"42   |", u"%-5d|", 42),
                    CASE("zero_pad", u"00042", u"%05d", 42), CASE("zero_pad_negative", u"-0042", u"%05d", -42),
                    CASE("left_beats_zero", u"-42  |", u"%-05d|", -42), CASE("zero_pad_hex", u"00ff", u"%04x", 255),
                    CASE("plus", u"+5 -5 +0", u"%+d %+d %+d", 5, -5, 0), CASE("space", u"[ 5|-5]", u"[% d|% d]", 5, -5),
                    CASE("plus_beats_space", u"+5", u"% +d", 5),
                    CASE("plus_width", u"   +5|+5  |", u"%+5d|%-+4d|", 5, 5),
                    CASE("plus_zero_pad", u"+0005", u"%+05d", 5), CASE("plus_no_digits", u"[+]", u"[%+.0d]", 0),
                    CASE("sign_flags_leave_unsigned", u"5 5 ff", u"%+u % u %+x", 5u, 5u, 255u),
                    CASE("alt_hex", u"0xff 0XFF 0", u"%#x %#X %#x", 255u, 255u, 0u),
                    CASE("alt_hex_zero_pad", u"0x00ff", u"%#06x", 255u), CASE("precision_int", u"  007", u"%5.3d", 7),
                    CASE("precision_ignores_zero_flag", u"  007", u"%05.3d", 7),
                    CASE("precision_zero_of_zero", u"[]", u"[%.0d]", 0), CASE("star_width", u"    7", u"%*d", 5, 7),
                    CASE("negative_star_width_is_left", u"7    |", u"%*d|", -5, 7),
                    CASE("star_precision", u"ab", u"%.*s", 2, u"abcdef"),
                    CASE("negative_star_precision_is_none", u"abcdef", u"%.*s", -1, u"abcdef"),
                    CASE("long_is_32_bits", u"-5 ffffffff", u"%ld %lx", -5, 0xFFFFFFFFu),
                    CASE("short_narrows", u"-1 65535", u"%hd %hu", 0xFFFF, 0x1FFFF),
                    CASE("c", u"A\u00e9", u"%c%c", u'A', u'\u00e9'), CASE("c_width", u"  Z", u"%3c", u'Z'),
                    CASE("hc_narrow", u"q", u"%hc", 'q'), CASE("s_is_wide", u"[caf\u00e9]", u"[%s]", u"caf\u00e9"),
                    CASE("ls_is_wide", u"[x]", u"[%ls]", u"x"),
                    CASE("hs_is_narrow_utf8", u"[caf\u00e9]", u"[%hs]", "caf\xC3\xA9"),
                    CASE("s_null", u"(null)", u"%s", static_cast<const WCHAR *>(nullptr)),
                    CASE("hs_null", u"(null)", u"%hs", static_cast<const char *>(nullptr)),
                    CASE("s_width", u"   ab", u"%5s", u"ab"), CASE("s_left", u"ab   |", u"%-5s|", u"ab"),
                    CASE("s_precision", u"abc", u"%.3s", u"abcdef"), CASE("s_empty", u"31 C", u"%d %sC", 31, u""),
                    CASE("surrogate_pair_passes", u"\U0001F50B!", u"%s!", u"\U0001F50B"),
                    CASE("status_box", u"BatteryVoltage: 3987 mV\nBatteryTemperature: 31 C",
                         u"BatteryVoltage: %d mV\nBatteryTemperature: %d %sC", 3987, 31, u"")),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A precision lets %s take an array with no terminator.
TEST(Swprintf, PrecisionStopsReadingAnUnterminatedString) {
    // There is no zero after the c, so a formatter that measured the string before applying the
    // precision would read past the array. The result of 4 is these three units and the bar.
    const WCHAR unterminated[3] = {u'a', u'b', u'c'};
    Buffer buf;
    EXPECT_EQ(swprintf(buf.data(), 32, u"%.3s|", unterminated), 4);
    EXPECT_EQ(buf.text(), u"abc|");
}

// The longest status text must fit the program's 128-unit buffer.
TEST(Swprintf, LongestStatusTextFitsTheProgramsBuffer) {
    WCHAR temp[128];
    // The arguments give the longest numbers: INT_MIN takes 11 units and 4294967295 / 10 =
    // 429496729 takes 9. With 42 units of fixed text that makes 62, or 63 with the terminator.
    const int n = swprintf(temp, 128, u"BatteryVoltage: %d mV\nBatteryTemperature: %d %sC", INT_MIN,
                           static_cast<int>(0xFFFFFFFFu / 10), u"");
    EXPECT_EQ(n, 62);
    EXPECT_EQ(std::u16string(temp), u"BatteryVoltage: -2147483648 mV\nBatteryTemperature: 429496729 C");
}

struct Truncation {
    const char *name;
    // Counts units including the terminator, so at most count - 1 units of text are kept: a count
    // of 7 keeps the six units of "volt 3".
    size_t count;
    // The length without the terminator if everything fitted, otherwise -1. The length that would
    // have been needed is not reported.
    int result;
    const char16_t *kept;
};

void PrintTo(const Truncation &t, std::ostream *os) { *os << t.name; }

class SwprintfTruncation : public testing::TestWithParam<Truncation> {};

// "volt 3987" is 9 units: it needs a count of 10.
TEST_P(SwprintfTruncation, NeverWritesPastCountAndAlwaysTerminates) {
    const Truncation &t = GetParam();
    Buffer buf;
    EXPECT_EQ(swprintf(buf.data(), t.count, u"volt %d", 3987), t.result);
    EXPECT_EQ(buf.text(), t.kept);
    // Starts at the count itself, the first index the call may not touch. The assertion is fatal
    // so that one overrun gives one message and not dozens.
    for (size_t i = t.count; i < buf.units.size(); ++i)
        ASSERT_EQ(buf.units[i], kSentinel) << "unit " << i << " is past the count " << t.count;
}

INSTANTIATE_TEST_SUITE_P(Counts, SwprintfTruncation,
                         testing::Values(Truncation{"one", 1, -1, u""}, Truncation{"in_the_literal", 4, -1, u"vol"},
                                         Truncation{"in_the_number", 7, -1, u"volt 3"},
                                         Truncation{"one_short", 9, -1, u"volt 398"},
                                         Truncation{"exact_fit", 10, 9, u"volt 3987"},
                                         Truncation{"room_to_spare", 20, 9, u"volt 3987"}),
                         [](const testing::TestParamInfo<Truncation> &info) { return std::string(info.param.name); });

// With a count of 0 there is no room even for a terminator, so the first unit must keep its
// sentinel and the call fails.
TEST(Swprintf, CountZeroWritesNothing) {
    Buffer buf;
    EXPECT_EQ(swprintf(buf.data(), 0, u"x"), -1);
    EXPECT_EQ(buf.units[0], kSentinel);
}

TEST(Swprintf, NullBufferOrFormatFails) {
    EXPECT_EQ(swprintf(nullptr, 8, u"x"), -1);
    Buffer buf;
    EXPECT_EQ(swprintf(buf.data(), 8, nullptr), -1);
    EXPECT_EQ(buf.units[0], 0) << "the buffer is still terminated";
}

// Cutting between the halves of a pair would leave a broken character.
TEST(Swprintf, TruncationDropsAHalfSurrogatePair) {
    Buffer buf;
    // The text needs four units: the a, two halves and the terminator. A count of 3 has room for
    // the first half only, so that half is dropped and the text ends one unit earlier than the
    // count requires.
    EXPECT_EQ(swprintf(buf.data(), 3, u"a%s", u"\U0001F50B"), -1);
    EXPECT_EQ(buf.text(), u"a");
}

TEST(Swprintf, PaddingIsCutAtTheCountToo) {
    Buffer buf;
    // The field is 19 spaces and a 1. Five spaces and the terminator fill the six units, so the
    // digit is never reached and index 6 is the first one past the count.
    EXPECT_EQ(swprintf(buf.data(), 6, u"%20d", 1), -1);
    EXPECT_EQ(buf.text(), u"     ");
    EXPECT_EQ(buf.units[6], kSentinel);
}

// Stopping at the first overflow keeps an absurd width from costing time.
TEST(Swprintf, HugeWidthOverflowsWithoutWritingPastCount) {
    Buffer buf;
    // This width is the largest int, so it is accepted as a width and fails only for lack of room:
    // seven spaces are kept. A width too large for an int is a format error and writes no padding,
    // as the bad format table shows.
    EXPECT_EQ(swprintf(buf.data(), 8, u"%2147483647d", 1), -1);
    EXPECT_EQ(buf.text(), u"       ");
    EXPECT_EQ(buf.units[8], kSentinel);
}

struct BadFormat {
    const char *name;
    const char16_t *format;
    const char16_t *kept;
};

void PrintTo(const BadFormat &b, std::ostream *os) { *os << b.name; }

class SwprintfBadFormat : public testing::TestWithParam<BadFormat> {};

TEST_P(SwprintfBadFormat, FailsAndKeepsTheTextBeforeIt) {
    const BadFormat &b = GetParam();
    Buffer buf;
    // Two ints go with every format, whether or not it gets as far as using them. The count of 32
    // leaves ample room, so the -1 can only come from the format.
    EXPECT_EQ(swprintf(buf.data(), 32, b.format, 1, 2), -1);
    EXPECT_EQ(buf.text(), b.kept);
}

// The rows cover a directive that the end of the string cuts off, a conversion or length that is
// not supported, and a number beyond int. In each, the text before the percent sign stays and
// nothing of the directive itself is copied.
INSTANTIATE_TEST_SUITE_P(
    Table, SwprintfBadFormat,
    testing::Values(BadFormat{"lone_percent_at_end", u"ab%", u"ab"}, BadFormat{"unknown_conversion", u"ab%q", u"ab"},
                    BadFormat{"ends_in_width", u"ab%5", u"ab"}, BadFormat{"ends_in_flags", u"ab%-0", u"ab"},
                    BadFormat{"ends_in_sign_flags", u"ab%+ #", u"ab"}, BadFormat{"long_long", u"ab%lld", u"ab"},
                    BadFormat{"float", u"ab%f", u"ab"}, BadFormat{"width_past_int", u"ab%99999999999d", u"ab"},
                    BadFormat{"precision_past_int", u"ab%.99999999999d", u"ab"}),
    [](const testing::TestParamInfo<BadFormat> &info) { return std::string(info.param.name); });

}  // namespace
