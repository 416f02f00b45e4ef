// Waiting on what another process does in its own time (a display server, a
// compositor, the program under test): looks until it holds or the time runs
// out, calling `pause` between looks (a sleep, and whatever the caller must
// flush first).
#pragma once

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace voltrim_test {

template <typename F, typename Pause>
bool eventually(F &&holds, double seconds, Pause &&pause) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) return true;
        pause();
    }
    return holds();
}

// The same, failing with `what` never happened.
template <typename F, typename Pause>
testing::AssertionResult wait_until(F &&holds, const std::string &what, double seconds, Pause &&pause) {
    if (eventually(holds, seconds, pause)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " did not happen within " << seconds << " s";
}

// `holds` is true all the while `seconds` pass: for what must not happen,
// where only time tells.
template <typename F, typename Pause>
bool stays(F &&holds, double seconds, Pause &&pause) {
    return !eventually([&] { return !holds(); }, seconds, pause);
}

}  // namespace voltrim_test
