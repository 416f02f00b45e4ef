// GetSystemPowerStatusEx2 on desktop Windows, through the probe built with
// the same module the gauge links: readings from the trace file as on
// Linux, or from the desktop's own status.
#include <map>
#include <sstream>

#include "wine_fixture.h"

namespace voltrim_wine {
namespace {

std::map<std::string, std::string> fields(const std::string &out) {
    std::map<std::string, std::string> f;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) f[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return f;
}

// The probe's fill of a record before the call, in hex.
std::string sentinel(int bytes) {
    std::string s;
    for (int k = 0; k < bytes; ++k) s += "a5";
    return s;
}

using PowerStatusEx2 = WineTest;
using DesktopRuntime = WineTest;

struct TraceCase {
    const char *name;
    std::vector<std::string> lines;
    std::map<std::string, std::string> expected;
};

void PrintTo(const TraceCase &c, std::ostream *os) { *os << c.name; }

class TraceReading : public WineTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceReading, FillsTheRecordFromTheLineInForce) {
    const std::string trace = write_trace(GetParam().lines);
    const Outcome o = probe({"record", "56"}, {"VOLTRIM_POWER_TRACE=" + windows_path(trace)});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto f = fields(o.out);
    EXPECT_EQ(f.at("result"), "56");
    for (const auto &[key, value] : GetParam().expected) EXPECT_EQ(f.at(key), value) << key;
    // What a trace does not say is unknown, as on Linux.
    EXPECT_EQ(f.at("percent"), "255");
    EXPECT_EQ(f.at("lifetime"), "4294967295");
    EXPECT_EQ(f.at("backupflag"), "255");
    EXPECT_EQ(f.at("chemistry"), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Traces, TraceReading,
    ::testing::Values(
        TraceCase{"plain",
                  {"0,3987,0,1,315"},
                  {{"voltage", "3987"}, {"ac", "0"}, {"flag", "1"}, {"temperature", "315"}, {"current", "0"}}},
        TraceCase{"below_zero_on_mains",
                  {"0,3700,1,9,-52"},
                  {{"voltage", "3700"}, {"ac", "1"}, {"flag", "9"}, {"temperature", "-52"}}},
        // Written on Windows: CR LF line ends, a header and a comment.
        TraceCase{"windows_line_ends",
                  {"seconds,voltage_mv,ac,flag,temperature\r", "# recorded on the device\r", "0,4120,255,8,251\r"},
                  {{"voltage", "4120"}, {"ac", "255"}, {"flag", "8"}, {"temperature", "251"}}},
        // A later line has not come yet a moment after the start.
        TraceCase{"later_line_not_yet", {"0,3800,0,1,250", "3600,3500,0,2,240"}, {{"voltage", "3800"}, {"flag", "1"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PowerStatusEx2, ShortLengthFillsOnlyThatMany) {
    const std::string trace = write_trace({"0,3987,1,9,315"});
    const Outcome o = probe({"record", "3"}, {"VOLTRIM_POWER_TRACE=" + windows_path(trace)});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto f = fields(o.out);
    EXPECT_EQ(f.at("result"), "3");
    // ACLineStatus, BatteryFlag, BatteryLifePercent; the rest still the
    // probe's 0xA5 sentinel.
    EXPECT_EQ(f.at("bytes"), "0109ff" + sentinel(53));
}

TEST_F(PowerStatusEx2, BeforeTheFirstLineFailsAndLeavesTheRecord) {
    const std::string trace = write_trace({"3600,3987,1,9,315"});
    const Outcome o = probe({"record", "56"}, {"VOLTRIM_POWER_TRACE=" + windows_path(trace)});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto f = fields(o.out);
    EXPECT_EQ(f.at("result"), "0");
    EXPECT_EQ(f.at("bytes"), sentinel(56));
}

TEST_F(PowerStatusEx2, ZeroLengthReadsNothing) {
    const std::string trace = write_trace({"0,3987,1,9,315"});
    const Outcome o = probe({"record", "0"}, {"VOLTRIM_POWER_TRACE=" + windows_path(trace)});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(fields(o.out).at("result"), "0");
}

struct BadTrace {
    const char *name;
    std::vector<std::string> lines;  // empty: no file at all
    std::string says;
};

void PrintTo(const BadTrace &c, std::ostream *os) { *os << c.name; }

class BadTraceStops : public WineTest, public ::testing::WithParamInterface<BadTrace> {};

// The program never starts: the message names the setting, the file and
// the line, and the exit code is 1, as on Linux.
TEST_P(BadTraceStops, BeforeTheProgramStarts) {
    std::string trace = dir_ + "/missing.csv";
    if (!GetParam().lines.empty()) trace = write_trace(GetParam().lines);
    const std::string windows_name = windows_path(trace);
    const Outcome o = probe({"record", "56"}, {"VOLTRIM_POWER_TRACE=" + windows_name});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "") << "the probe ran";
    EXPECT_NE(o.err.find("voltrim: VOLTRIM_POWER_TRACE: " + windows_name + GetParam().says), std::string::npos)
        << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Traces, BadTraceStops,
    ::testing::Values(BadTrace{"four_fields",
                               {"0,3987,0,1"},
                               ":1: expected 5 fields (seconds,voltage_mv,ac,flag,temperature), found 4"},
                      BadTrace{"bad_ac_on_line_3",
                               {"seconds,voltage_mv,ac,flag,temperature", "0,3987,0,1,315", "1,3987,2,1,315"},
                               ":3: ac: '2' is not 0, 1 or 255"},
                      BadTrace{"no_readings", {"# nothing yet"}, ": holds no readings"},
                      BadTrace{"no_file", {}, ": cannot read: "}),
    [](const auto &info) { return std::string(info.param.name); });

// Without a trace: what the desktop system reports, and nothing it cannot
// know (it has no voltage or temperature).
TEST_F(PowerStatusEx2, WithoutATraceReadsTheDesktopStatus) {
    const Outcome desktop = probe({"desktop"});
    ASSERT_EQ(desktop.code, 0) << desktop.err;
    const auto d = fields(desktop.out);
    ASSERT_EQ(d.at("result"), "1") << "GetSystemPowerStatus failed";

    const Outcome o = probe({"record", "56"});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto f = fields(o.out);
    EXPECT_EQ(f.at("result"), "56");
    for (const char *key : {"ac", "flag", "percent", "lifetime", "fulllifetime"})
        EXPECT_EQ(f.at(key), d.at(key)) << key;
    EXPECT_EQ(f.at("voltage"), "0");
    EXPECT_EQ(f.at("temperature"), "0");
    EXPECT_EQ(f.at("backupflag"), "255");
    EXPECT_EQ(f.at("chemistry"), "255");
}

// The Status box's text as the program formats it, with the desktop C
// runtime's swprintf.
TEST_F(DesktopRuntime, StatusTextFormatsAsOnTheDevice) {
    const Outcome o = probe({"format"});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto f = fields(o.out);
    EXPECT_EQ(f.at("text"), "BatteryVoltage: 3987 mV\\nBatteryTemperature: 31 C");
    EXPECT_EQ(f.at("count"), "48");
}

}  // namespace
}  // namespace voltrim_wine
