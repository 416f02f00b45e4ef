// The gauge started as a user starts it, on the virtual device, with the
// power-supply settings: what it says at start, and the settings it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
        {"LaptopSaysItsCellsOnce",
         {"VOLTRIM_POWER_ROOT=" + fixture("laptop")},
         0,
         "voltrim: BAT0: 3 cells (from voltage_min_design)\n"},
        {"PackWithoutDesignSaysItsCellsOnce",
         {"VOLTRIM_POWER_ROOT=" + fixture("laptop_2cell")},
         0,
         "voltrim: BAT0: 2 cells (from voltage_now and capacity)\n"},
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
        {"CellCountTaken",
         {"VOLTRIM_POWER_ROOT=" + fixture("laptop"), "VOLTRIM_CELLS=auto"},
         0,
         "voltrim: BAT0: 3 cells (from voltage_min_design)\n"},
        {"CellCountForced",
         {"VOLTRIM_POWER_ROOT=" + fixture("laptop"), "VOLTRIM_CELLS=2"},
         0,
         "voltrim: BAT0: 2 cells (from VOLTRIM_CELLS)\n"},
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

// A power-supply folder the user may not read (mode 000): the gauge says
// which and why, once, and not that there is no battery. Rights do not hold
// root back, so as root the gauge runs as nobody.
struct Unreadable {
    const char *name;
    const char *locked;  // under the tree, "" for the tree itself
    const char *named;   // the path the gauge names, under the tree
};

void PrintTo(const Unreadable &c, std::ostream *os) { *os << c.name; }

class UnreadableFolder : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableFolder, IsSaidOnceWithTheError) {
    namespace fs = std::filesystem;
    plat::test::TempDir dir;
    const fs::path tree = dir.path() / "power_supply";
    fs::copy(fixture("laptop"), tree, fs::copy_options::recursive);
    const fs::path shots = dir.path() / "shots";
    fs::create_directory(shots);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(shots, fs::perms::all);
    const auto under = [&](const char *part) { return *part ? tree / part : tree; };
    fs::permissions(under(GetParam().locked), fs::perms::none);
    // A copy nobody can run, wherever the build lies.
    const fs::path gauge = dir.path() / "voltrim";
    fs::copy_file(VOLTRIM_GAUGE, gauge);
    std::vector<std::string> argv{gauge.string()};
    if (::geteuid() == 0) argv.insert(argv.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    const auto o = voltrim_test::run(argv,
                                     {"VOLTRIM_POWER_ROOT=" + tree.string(), "VOLTRIM_DRIVER=headless",
                                      "VOLTRIM_RUN_FOR=12", "VOLTRIM_SCREENSHOT=" + (shots / "screen.png").string()},
                                     shots.string(), std::chrono::seconds(60));
    fs::permissions(under(GetParam().locked), fs::perms::owner_all);
    EXPECT_EQ(o.code, 0) << o.err;
    std::string err = o.err;
    if (const size_t at = err.find("voltrim: virtual device screenshot"); at != std::string::npos) err.erase(at);
    EXPECT_EQ(err, "voltrim: cannot read " + under(GetParam().named).string() + ": Permission denied\n");
}

INSTANTIATE_TEST_SUITE_P(Gauge, UnreadableFolder,
                         testing::Values(Unreadable{"Root", "", ""}, Unreadable{"Battery", "BAT0", "BAT0/uevent"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
