// The gauge started as a user starts it, on the virtual device, with the
// power-supply settings: what it says at start, and the settings it refuses.
#include <gtest/gtest.h>

#include <string>

#include "fixture_path.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using plat::test::fixture;

// One run of the gauge: the settings added to its environment and the exit code and error text
// they must lead to.
struct StartCase {
    const char *name;
    std::vector<std::string> env;
    int code;
    std::string err;  // what stderr holds, "" for nothing about the battery
};

// Built by a function rather than kept as a constant table because the expected messages repeat
// the fixture's full path, which is put together at run time.
std::vector<StartCase> start_cases() {
    return {
        {"NoBatterySaysSoOnce",
         {"VOLTRIM_POWER_ROOT=" + fixture("no_battery")},
         0,
         "voltrim: no battery found under " + fixture("no_battery") + "\n"},
        {"PeripheralIsNoBattery",
         {"VOLTRIM_POWER_ROOT=" + fixture("peripheral_only")},
         0,
         "voltrim: no battery found under " + fixture("peripheral_only") + "\n"},
        {"LaptopSaysNothing", {"VOLTRIM_POWER_ROOT=" + fixture("laptop")}, 0, ""},
        {"MissingRootIsABadSetting",
         {"VOLTRIM_POWER_ROOT=" + fixture("not-there")},
         1,
         "voltrim: VOLTRIM_POWER_ROOT=" + fixture("not-there") + ": expected an existing folder\n"},
        {"FileAsRootIsABadSetting",
         {"VOLTRIM_POWER_ROOT=" + fixture("phone/battery/type")},
         1,
         "voltrim: VOLTRIM_POWER_ROOT=" + fixture("phone/battery/type") + ": expected an existing folder\n"},
        {"BadCellCount",
         {"VOLTRIM_POWER_ROOT=" + fixture("laptop"), "VOLTRIM_CELLS=12"},
         1,
         "voltrim: VOLTRIM_CELLS=12: expected auto or 1 to 8\n"},
        {"CellCountTaken", {"VOLTRIM_POWER_ROOT=" + fixture("laptop"), "VOLTRIM_CELLS=auto"}, 0, ""},
    };
}

// GoogleTest calls this to name the case in a failure, instead of dumping the struct's bytes.
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class Start : public testing::TestWithParam<StartCase> {};

TEST_P(Start, SaysWhatIsWrongWithThePowerSupply) {
    plat::test::TempDir dir;
    std::vector<std::string> env = GetParam().env;
    // These three are added after the case's own settings, so every case runs on the virtual
    // device and writes its screenshot into the temporary folder, which is the test's own.
    env.push_back("VOLTRIM_DRIVER=headless");
    env.push_back("VOLTRIM_RUN_FOR=2");
    env.push_back("VOLTRIM_SCREENSHOT=" + (dir.path() / "screen.png").string());
    const auto o = voltrim_test::run({VOLTRIM_GAUGE}, env, dir.path().string(), std::chrono::seconds(60));
    EXPECT_EQ(o.code, GetParam().code) << o.err;
    // Less the screenshot's line at the end of a run.
    std::string err = o.err;
    // Cuts from the screenshot message to the end of the text, so whatever came after it is not
    // compared. A run refused at start may have no such line, and its text then stays whole.
    if (const size_t at = err.find("voltrim: virtual device screenshot"); at != std::string::npos) err.erase(at);
    // An exact match, not a search: a notice printed twice, or any other line before the
    // screenshot's, fails the case.
    EXPECT_EQ(err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Gauge, Start, testing::ValuesIn(start_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
