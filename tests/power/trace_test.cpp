#include "power/trace.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <optional>

#include "record_fields.h"
#include "temp_dir.h"

namespace plat {
namespace {

using test::Fields;

class Trace : public testing::Test {
protected:
    // Writes `text` as a trace and loads it; the error is kept in error_.
    std::unique_ptr<PowerTimeline> load(const std::string &text) {
        // Kept in a member because the expected error messages begin with this path.
        path_ = dir_.write("trace.csv", text);
        // A test may load more than once, and a message left from an earlier load must not be
        // taken for one from this load.
        error_.clear();
        return load_trace(path_, error_);
    }

    test::TempDir dir_;
    std::string path_;
    std::string error_;
};

// Turns a failed read into nullopt, so one EXPECT_EQ can ask either for a reading or for none.
std::optional<Fields> at(PowerTimeline &t, Millis now) {
    SYSTEM_POWER_STATUS_EX2 s{};
    if (!t.read(s, now)) return std::nullopt;
    return test::fields_of(s);
}

Fields row(uint32_t mv, int ac, int flag, int32_t temperature) { return {ac, flag, 255, mv, 0, temperature, 0x04}; }

// The text mixes what the loader tolerates: comments, blank lines, a header that is not on the
// first line, CRLF endings, and spaces around fields. The first row is at 1 s, so a read at 999 ms
// finds nothing.
TEST_F(Trace, PlaysBackRowsAsTheirTimesCome) {
    auto t = load(
        "# recorded on the bench\n"
        "seconds,voltage_mv,ac,flag,temperature\n"
        "\n"
        "1,4100,1,9,251\r\n"
        "  # indented comment\n"
        " 1.5 , 4050 ,0, 1 ,-52\n"
        "2.0004,4000,255,0,0\n"
        "2.0005,3990,0,2,0\n"
        "3,3980,0,2,0\n"
        "3,3970,0,2,0");  // same time: the later row counts; no final newline
    ASSERT_NE(t, nullptr) << error_;
    EXPECT_EQ(at(*t, 999), std::nullopt);
    EXPECT_EQ(at(*t, 1000), row(4100, 1, 9, 251));
    EXPECT_EQ(at(*t, 1499), row(4100, 1, 9, 251));
    EXPECT_EQ(at(*t, 1500), row(4050, 0, 1, -52));
    EXPECT_EQ(at(*t, 2000), row(4000, 255, 0, 0));  // 2.0004 s rounds to 2000 ms
    EXPECT_EQ(at(*t, 2001), row(3990, 0, 2, 0));    // 2.0005 s rounds to 2001 ms
    EXPECT_EQ(at(*t, 3000), row(3970, 0, 2, 0));
    EXPECT_EQ(at(*t, 100'000), row(3970, 0, 2, 0));
}

TEST_F(Trace, SkipsByteOrderMark) {
    // The second literal is split after the mark because a hex escape takes in as many hex digits
    // as follow: "\xBF0" would be one oversized escape, not the byte BF and a zero. The 's' of
    // "seconds" is no hex digit, so the first needs no split.
    for (const char *text : {"\xEF\xBB\xBFseconds,voltage_mv,ac,flag,temperature\n0,3700,0,0,0\n",
                             "\xEF\xBB\xBF"
                             "0,3700,0,0,0\n"}) {
        auto t = load(text);
        ASSERT_NE(t, nullptr) << error_;
        EXPECT_EQ(at(*t, 0), row(3700, 0, 0, 0)) << text;
    }
}

// The extremes of each value column are valid readings, not errors: voltage is unsigned 32-bit,
// temperature signed 32-bit, and ac and flag go up to 255.
TEST_F(Trace, AcceptsFullRanges) {
    auto t = load("0,4294967295,255,255,-2147483648\n1,0,0,0,2147483647\n");
    ASSERT_NE(t, nullptr) << error_;
    EXPECT_EQ(at(*t, 0), row(4294967295u, 255, 255, INT32_MIN));
    EXPECT_EQ(at(*t, 1000), row(0, 0, 0, INT32_MAX));
}

struct BadTrace {
    const char *name;
    const char *text;
    const char *error;  // after "FILE"
};

const BadTrace kBadTraces[] = {
    {"Empty", "", ": holds no readings"},
    {"OnlyComments", "# nothing yet\n\n   \n", ": holds no readings"},
    {"OnlyHeader", "seconds,voltage_mv,ac,flag,temperature\n", ": holds no readings"},
    {"TooFewFields", "0,3700,0,0\n", ":1: expected 5 fields (seconds,voltage_mv,ac,flag,temperature), found 4"},
    {"TooManyFields", "# c\n0,3700,0,0,250,7\n",
     ":2: expected 5 fields (seconds,voltage_mv,ac,flag,temperature), found 6"},
    {"SecondsNotNumber", "0,3700,0,0,0\nsoon,3700,0,0,0\n",
     ":2: seconds: 'soon' is not a time in seconds (such as 12 or 1.5)"},
    {"SecondsNegative", "-1,3700,0,0,0\n", ":1: seconds: '-1' is not a time in seconds (such as 12 or 1.5)"},
    {"SecondsExponent", "1e3,3700,0,0,0\n", ":1: seconds: '1e3' is not a time in seconds (such as 12 or 1.5)"},
    {"SecondsTwoPoints", "1.5.2,3700,0,0,0\n", ":1: seconds: '1.5.2' is not a time in seconds (such as 12 or 1.5)"},
    {"SecondsBarePoint", "1.,3700,0,0,0\n", ":1: seconds: '1.' is not a time in seconds (such as 12 or 1.5)"},
    {"SecondsHuge", "99999999999999999999,3700,0,0,0\n", ":1: seconds: '99999999999999999999' is too large"},
    {"SecondsBeyondClock", "9223372036854776,3700,0,0,0\n", ":1: seconds: '9223372036854776' is too large"},
    {"TimeGoesBack", "seconds,voltage_mv,ac,flag,temperature\n2,3700,0,0,0\n1.5,3700,0,0,0\n",
     ":3: seconds: '1.5' is earlier than the line before ('2')"},
    {"HeaderLaterIsAnError", "0,3700,0,0,0\nseconds,voltage_mv,ac,flag,temperature\n",
     ":2: seconds: 'seconds' is not a time in seconds (such as 12 or 1.5)"},
    {"VoltageNotNumber", "0,37x0,0,0,0\n", ":1: voltage_mv: '37x0' is not a whole number"},
    {"VoltageNegative", "0,-1,0,0,0\n", ":1: voltage_mv: '-1' is out of range (0 to 4294967295)"},
    {"VoltageTooLarge", "0,4294967296,0,0,0\n", ":1: voltage_mv: '4294967296' is out of range (0 to 4294967295)"},
    {"VoltageEmpty", "0,,0,0,0\n", ":1: voltage_mv: '' is not a whole number"},
    {"AcNotAStatus", "0,3700,2,0,0\n", ":1: ac: '2' is not 0, 1 or 255"},
    {"AcTooLarge", "0,3700,256,0,0\n", ":1: ac: '256' is out of range (0 to 255)"},
    {"FlagTooLarge", "0,3700,0,256,0\n", ":1: flag: '256' is out of range (0 to 255)"},
    {"FlagDecimal", "0,3700,0,1.5,0\n", ":1: flag: '1.5' is not a whole number"},
    {"TemperatureTooLow", "0,3700,0,0,-2147483649\n",
     ":1: temperature: '-2147483649' is out of range (-2147483648 to 2147483647)"},
    {"TemperatureHuge", "0,3700,0,0,99999999999999999999\n",
     ":1: temperature: '99999999999999999999' is out of range (-2147483648 to 2147483647)"},
    {"TemperaturePlus", "0,3700,0,0,+5\n", ":1: temperature: '+5' is not a whole number"},
    // Only the column names make a header; a first row with a typo is an error, not dropped.
    {"FirstRowTypo", "O,3850,0,0,250\n1,3850,0,0,250\n",
     ":1: seconds: 'O' is not a time in seconds (such as 12 or 1.5)"},
    {"WordyHeader", "time (s),mV,line,flag,temp\n0,3700,0,0,0\n",
     ":1: seconds: 'time (s)' is not a time in seconds (such as 12 or 1.5)"},
    {"HeaderMisspelt", "seconds,voltage,ac,flag,temperature\n0,3700,0,0,0\n",
     ":1: seconds: 'seconds' is not a time in seconds (such as 12 or 1.5)"},
};

void PrintTo(const BadTrace &c, std::ostream *os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, because Trace already derives from testing::Test
// and a second such base would be ambiguous.
class TraceError : public Trace, public testing::WithParamInterface<BadTrace> {};

TEST_P(TraceError, NamesFileAndLine) {
    const BadTrace &c = GetParam();
    EXPECT_EQ(load(c.text), nullptr);
    // Compares the whole message, so a change of wording in the loader needs the table changed
    // too.
    EXPECT_EQ(error_, path_ + c.error);
}

INSTANTIATE_TEST_SUITE_P(Malformed, TraceError, testing::ValuesIn(kBadTraces),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Trace, MissingFileCannotBeRead) {
    const std::string path = (dir_.path() / "absent.csv").string();
    EXPECT_EQ(load_trace(path, error_), nullptr);
    // The part after "cannot read" is the system's own text for ENOENT.
    EXPECT_EQ(error_, path + ": cannot read: No such file or directory");
}

// The message quotes 40 characters and gives the full length, so its size does not grow with the
// field.
TEST_F(Trace, QuotesOnlyAShortPrefixOfAHugeField) {
    EXPECT_EQ(load("0," + std::string(100'000, 'x') + ",0,0,0\n"), nullptr);
    EXPECT_EQ(error_,
              path_ + ":1: voltage_mv: '" + std::string(40, 'x') + "'... (100000 characters) is not a whole number");
}

// Neither a FIFO nor a device is waited on or read without end.
TEST_F(Trace, RefusesWhatIsNotARegularFile) {
    const std::string fifo = (dir_.path() / "fifo.csv").string();
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. If the
    // loader lost its check, this test would hang and not merely fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {dir_.path().string(), fifo, std::string("/dev/zero")}) {
        // The same error_ serves three paths without being cleared, so each failure has to replace
        // the old text and not add to it.
        EXPECT_EQ(load_trace(path, error_), nullptr);
        EXPECT_EQ(error_, path + ": not a regular file");
    }
}

TEST_F(Trace, RefusesATraceBeyondTheLimit) {
    const std::string path = dir_.write("big.csv", "0,3700,0,0,0\n");
    // Grows the file with zero bytes to one past the limit, without writing 16 MiB from the test.
    // The size follows kMaxTraceBytes, but the "16 MiB" expected below is plain text and has to be
    // kept in step by hand.
    std::filesystem::resize_file(path, kMaxTraceBytes + 1);
    EXPECT_EQ(load_trace(path, error_), nullptr);
    EXPECT_EQ(error_, path + ": too large (limit 16 MiB)");
}

}  // namespace
}  // namespace plat
