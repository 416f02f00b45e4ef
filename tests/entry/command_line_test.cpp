// What the programs answer on the command line before they start: they
// take no arguments, so only --help and --version, and a bad one is an error.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "temp_dir.h"

using namespace std::chrono_literals;

namespace {

struct Case {
    const char *name;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> out;  // each is somewhere in stdout
    std::vector<std::string> err;  // each is somewhere in stderr
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Every setting the layer reads, so the help names them all.
const std::vector<std::string> kSettings = {
    "VOLTRIM_DRIVER",  "VOLTRIM_SCALE",      "VOLTRIM_POWER_TRACE",      "VOLTRIM_POWER_ROOT",
    "VOLTRIM_CELLS",   "VOLTRIM_FONT",       "VOLTRIM_SCREEN",           "VOLTRIM_INDICATOR",
    "VOLTRIM_RUN_FOR", "VOLTRIM_SCREENSHOT", "VOLTRIM_SCREENSHOT_SCALE", "VOLTRIM_AREA"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, AnswersBeforeTheProgramStarts) {
    const Case &c = GetParam();
    const plat::test::TempDir scratch;
    const std::string dir = scratch.path().string();
    for (const char *program : {VOLTRIM_GAUGE, VOLTRIM_INDICATOR}) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A display that is not there: had the program started, it would fail with 1.
        const voltrim_test::Outcome o = voltrim_test::run(argv, {"DISPLAY=:65000"}, dir, 10s);
        EXPECT_EQ(o.code, c.code) << program << "\n" << o.err;
        for (const std::string &s : c.out) EXPECT_NE(o.out.find(s), std::string::npos) << program << ": " << s;
        for (const std::string &s : c.err) EXPECT_NE(o.err.find(s), std::string::npos) << program << ": " << s;
        EXPECT_EQ(c.code == 0 ? o.err : o.out, "") << program;
        // Nothing ran: the virtual device would have left a screenshot.
        EXPECT_FALSE(std::filesystem::exists(dir + "/voltrim-screen.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        Case{"help", {"--help"}, 0, with({"Usage: ", "--help", "--version", "/sys/class/power_supply"}, kSettings), {}},
        Case{"version", {"--version"}, 0, {" " VOLTRIM_VERSION "\n", "The Voltrim developers", "MIT licence"}, {}},
        Case{"unknown_option", {"--verbose"}, 2, {}, {"unknown argument '--verbose'", "--help"}},
        Case{"word", {"start"}, 2, {}, {"unknown argument 'start'"}},
        Case{"help_and_more", {"--help", "extra"}, 2, {}, {"unknown argument"}},
        Case{"short_help", {"-h"}, 2, {}, {"unknown argument '-h'"}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(CommandLineHelp, EachProgramSaysWhatItIs) {
    const plat::test::TempDir dir;
    const auto gauge = voltrim_test::run({VOLTRIM_GAUGE, "--help"}, {}, dir.path().string(), 10s);
    const auto indicator = voltrim_test::run({VOLTRIM_INDICATOR, "--help"}, {}, dir.path().string(), 10s);
    EXPECT_NE(gauge.out.find("Usage: voltrim [--help | --version]"), std::string::npos) << gauge.out;
    EXPECT_NE(gauge.out.find("a battery gauge"), std::string::npos) << gauge.out;
    EXPECT_NE(indicator.out.find("Usage: voltrim-indicator [--help | --version]"), std::string::npos) << indicator.out;
    EXPECT_NE(indicator.out.find("stand-in for the handheld shell's battery indicator"), std::string::npos)
        << indicator.out;
    EXPECT_NE(indicator.out.find("EdStatusPower"), std::string::npos) << indicator.out;
    EXPECT_EQ(indicator.out.find("tap it for its menu"), std::string::npos) << indicator.out;
}

// The simulator takes a scenario, but answers --help and --version as the
// other two do, and runs nothing when it does.
TEST(CommandLineHelp, TheSimulatorAnswersAsTheOthersDo) {
    const plat::test::TempDir dir;
    const auto version = voltrim_test::run({VOLTRIM_SIM, "--version"}, {}, dir.path().string(), 10s);
    EXPECT_EQ(version.code, 0) << version.err;
    EXPECT_EQ(version.out.rfind("voltrim-sim " VOLTRIM_VERSION "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("MIT licence"), std::string::npos) << version.out;
    const auto help = voltrim_test::run({VOLTRIM_SIM, "--help"}, {}, dir.path().string(), 10s);
    EXPECT_EQ(help.code, 0) << help.err;
    for (const char *s : {"Usage: voltrim-sim", "--log-json FILE", "--out DIR", "--quiet", "--version", "Exit status"})
        EXPECT_NE(help.out.find(s), std::string::npos) << s << " is not in\n" << help.out;
    EXPECT_EQ(help.err, "");
}

TEST(CommandLineHelp, SaysWhereThisRunReadsTheBattery) {
    const plat::test::TempDir dir;
    const auto o =
        voltrim_test::run({VOLTRIM_GAUGE, "--help"}, {"VOLTRIM_POWER_ROOT=/srv/fake-power"}, dir.path().string(), 10s);
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("read from /srv/fake-power (VOLTRIM_POWER_ROOT)"), std::string::npos) << o.out;
}

// A font that cannot serve stops the gauge as any bad setting does: exit 1,
// the setting named, and nothing read, shown or saved first (a power root
// with no battery would have been said, the virtual device a screenshot).
TEST(BadFont, StopsTheGaugeBeforeItReadsTheBattery) {
    const plat::test::TempDir scratch;
    const std::string dir = scratch.path().string();
    std::filesystem::create_directory(dir + "/power");
    std::ofstream(dir + "/notes.ttf") << "not a font, whatever its name says\n";
    for (const std::string &font : {dir + "/no-such-font.ttf", dir + "/notes.ttf", dir}) {
        const voltrim_test::Outcome o = voltrim_test::run(
            {VOLTRIM_GAUGE},
            {"VOLTRIM_DRIVER=headless", "VOLTRIM_FONT=" + font, "VOLTRIM_POWER_ROOT=" + dir + "/power"}, dir, 10s);
        EXPECT_EQ(o.code, 1) << font << "\n" << o.err;
        EXPECT_EQ(o.err.rfind("voltrim: VOLTRIM_FONT=" + font + ": ", 0), 0u) << o.err;
        EXPECT_EQ(o.err.find("battery"), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/voltrim-screen.png")) << font;
    }
}

}  // namespace
