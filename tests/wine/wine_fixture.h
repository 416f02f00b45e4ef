// Fixtures for the Windows build under Wine. Each skips the test, saying
// why, when the Windows build or a tool it needs is missing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wine_host.h"
#include "x_screen.h"

namespace voltrim_wine {

// A Windows program run to its end, without a display.
class WineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A trace file of these lines, in the test's folder; its unix path.
    std::string write_trace(const std::vector<std::string> &lines, const std::string &name = "trace.csv");
    // The probe with these arguments and extra environment.
    Outcome probe(const std::vector<std::string> &args, const std::vector<std::string> &env = {});

    std::string dir_;
};

// The gauge on a private X server of 320 x 240, driven with xdotool.
class WineDesktop : public WineTest {
protected:
    static constexpr plat::Size kScreen{320, 240};

    void SetUp() override;
    void TearDown() override;

    // Starts the Windows gauge with a trace of this one reading from the
    // start; its trace file's unix path.
    std::string start_gauge(const std::string &reading);
    // xdotool on this display; its exit code and output.
    Outcome xdotool(const std::vector<std::string> &args);
    // Polls `done` until it holds or `limit` has passed; whether it held.
    bool eventually(const std::function<bool()> &done, milliseconds limit = milliseconds(20000));

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<XScreen> screen_;
    std::unique_ptr<Process> gauge_;
};

}  // namespace voltrim_wine
