// The conformance probe's recording (tests/conformance/expected.log) is what
// the real platform's API does under Wine, and stays so: running the probe
// built for Windows again gives the committed file byte for byte. The same
// run as tests/conformance/record makes: a 640 x 480 screen of its own.
#include <fstream>
#include <sstream>

#include "wine_fixture.h"

namespace voltrim_wine {
namespace {

using ConformanceRecording = WineTest;

TEST_F(ConformanceRecording, RegeneratesByteForByte) {
    const std::string probe = std::string(VOLTRIM_WINDOWS_BUILD) + "/voltrim_conformance_probe.exe";
    if (!std::ifstream(probe)) GTEST_SKIP() << "no " << probe;
    std::string error;
    auto xvfb = Xvfb::start("640x480x24", error);
    ASSERT_TRUE(xvfb) << error;
    const Outcome o = run({"wine", probe}, wine_env(xvfb->display()), dir_, milliseconds(120000));
    ASSERT_EQ(o.code, 0) << o.err;
    std::string log;
    for (char c : o.out)
        if (c != '\r') log += c;  // the Windows runtime's line ends, as the script drops them
    std::ifstream committed(VOLTRIM_CONFORMANCE_RECORDING, std::ios::binary);
    std::ostringstream expected;
    expected << committed.rdbuf();
    EXPECT_EQ(log, expected.str()) << "the recording is out of date: run tests/conformance/record";
}

}  // namespace
}  // namespace voltrim_wine
