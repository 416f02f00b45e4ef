// The layer against the real platform: the conformance probe (probe/) runs
// on our layer with each driver, and what it logs must match, case by case,
// what it logged under Wine (expected.log, written by ./record). The few
// differences the layer keeps on purpose are listed here by name, each with
// its reason, and must still differ, so the list never outlives them.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "probe_log.h"
#include "process.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace conformance {
namespace {

using voltrim_test::milliseconds;

// The choices, also listed in docs/fidelity.md.
const std::map<std::string, std::string> kKept = {
    {"raised_edge", "the handheld draws a 2 px raised edge for WS_EX_WINDOWEDGE; the desktop draws none"},
    {"rectangle_null_pen",
     "a rectangle without a pen fills left to right - 1 and top to bottom - 1, the area "
     "the gauge's painting names; the desktop fills one column and one row less"},
    {"swprintf_truncation",
     "output that does not fit gives -1, as the platform's runtime documents for swprintf; the recording's "
     "runtime (mingw-w64's) answers the length the whole output would have had"},
    {"box_escape",
     "Escape closes a box that has only OK, answering IDOK as a press of OK does; the desktop "
     "answers IDCANCEL"},
    {"box_yes_no_escape",
     "Escape does nothing in a box with no Cancel button (Yes and No), as the desktop's documentation "
     "says; Wine answers IDCANCEL"},
    {"box_bad_owner", "a box whose owner is no window fails with 0, as the documentation says; Wine answers -1"},
    {"activation_noactivate",
     "a WS_EX_NOACTIVATE window is never activated, as on the handheld; the desktop activates one "
     "when it is shown"},
};

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProbeLog recording() {
    const std::string text = read_file(VOLTRIM_CONFORMANCE_RECORDING);
    EXPECT_FALSE(text.empty()) << VOLTRIM_CONFORMANCE_RECORDING << " is missing or empty";
    return parse_probe_log(text);
}

void compare(const ProbeLog &expected, const ProbeLog &ours) {
    int kept = 0;
    for (const std::string &name : expected.cases) {
        SCOPED_TRACE("case " + name);
        auto found = ours.lines.find(name);
        ASSERT_NE(found, ours.lines.end()) << "the probe on our layer never reached this case";
        const auto &want = expected.lines.at(name);
        const auto &got = found->second;
        if (kKept.count(name)) {
            ++kept;
            EXPECT_NE(want, got) << "listed as a kept difference, but now the same: take it off the list";
            continue;
        }
        EXPECT_EQ(want, got) << side_by_side(want, got);
    }
    for (const std::string &name : ours.cases)
        EXPECT_TRUE(expected.lines.count(name)) << "case " << name << " is not in the recording";
    EXPECT_EQ(kept, static_cast<int>(kKept.size())) << "a kept difference names no case of the recording";
    std::cout << "compared " << expected.cases.size() << " behaviours; kept " << kept << " differences\n";
}

voltrim_test::Outcome run_probe(const std::vector<std::string> &env) {
    // The probe's output goes to files named for it: a folder of each run's
    // own, as the drivers' cases run at the same time.
    const plat::test::TempDir dir;
    return voltrim_test::run({VOLTRIM_CONFORMANCE_PROBE}, env, dir.path().string(), milliseconds(60000));
}

TEST(Conformance, HeadlessDriverMatchesTheRecording) {
    const ProbeLog expected = recording();
    const auto o = run_probe({"VOLTRIM_DRIVER=headless", "VOLTRIM_SCREEN=640x480", "VOLTRIM_RUN_FOR=60"});
    ASSERT_EQ(o.code, 0) << o.err;
    compare(expected, parse_probe_log(o.out));
}

TEST(Conformance, X11DriverMatchesTheRecording) {
    if (!voltrim_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    auto xvfb = voltrim_test::Xvfb::start("640x480x24", error);
    ASSERT_TRUE(xvfb) << error;
    const ProbeLog expected = recording();
    const auto o = run_probe({"VOLTRIM_DRIVER=x11", "DISPLAY=" + xvfb->display()});
    ASSERT_EQ(o.code, 0) << o.err;
    compare(expected, parse_probe_log(o.out));
}

TEST(ProbeLog, GroupsLinesByCaseInOrder) {
    const ProbeLog log = parse_probe_log("a: one\nb: two\na: three\r\nstray\n");
    EXPECT_EQ(log.cases, (std::vector<std::string>{"a", "b", "?"}));
    EXPECT_EQ(log.lines.at("a"), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(log.lines.at("?"), (std::vector<std::string>{"stray"}));
}

}  // namespace
}  // namespace conformance
