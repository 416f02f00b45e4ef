// Runs a scenario's commands against the program on the virtual device.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battery_feed.h"
#include "chart.h"
#include "contact_sheet.h"
#include "event_log.h"
#include "gauge_view.h"
#include "harness/session.h"
#include "scenario.h"
#include "watcher.h"

namespace sim {

// Exit statuses of a run.
constexpr int kAllHeld = 0, kExpectationFailed = 1, kBadScenario = 2;

class Runner {
public:
    // Relative files the scenario writes go to `out_folder`; those it reads
    // come from the scenario's own folder. Failures and scenario errors are
    // said on `err`.
    Runner(const Scenario &scenario, EventLog &log, std::filesystem::path out_folder, std::FILE *err);
    ~Runner();
    Runner(const Runner &) = delete;
    Runner &operator=(const Runner &) = delete;

    // Every command in turn; a failed expectation is said and the run goes
    // on, a command that cannot be carried out stops it.
    int run();

private:
    void execute(const Command &c);
    void ensure_device();
    void ensure_started();
    void start();
    void advance(Millis ms);
    void settled();
    void capture_due();
    void finish();

    void set_battery(const BatteryFields &fields);
    plat::Rect area_of(const Area &area);
    const plat::headless::ScreenWindow *gauge_window();
    void tap(plat::Point screen);

    // What each action of scenario.h does: written out for each action's
    // type in runner.cpp, so a new command is written in one place.
    template <typename A>
    void act(const Command &c, const A &a);

    // Logs an expectation's outcome; a failed one is also said on err_.
    void check(const Command &c, bool held, const std::string &expected, const std::string &seen);
    // Every expectation of scenario.h in turn: written out for each one's
    // type in expectations.cpp, where `expect_any` picks the right one.
    template <typename E>
    void expect(const Command &c, const E &e);
    void expect_any(const Command &c, const Expectation &e);
    // The gauge as the screen shows it; null when it is not on the screen.
    std::optional<GaugeLook> gauge_look();

    // A file the scenario wrote earlier is read back from where it went.
    std::string input_path(const std::string &file) const;
    std::string output_path(const std::string &file);
    Millis now() const;
    void note(const std::string &human, const JsonFields &fields = {}, std::string_view event = "note");

    const Scenario &scenario_;
    EventLog &log_;
    std::filesystem::path out_folder_;
    std::FILE *err_;
    GaugeReader reader_;

    // Declared in the order they may be torn down in reverse: the program
    // ends while its watcher and battery are still there.
    std::unique_ptr<BatteryFeed> feed_;
    std::unique_ptr<Watcher> watcher_;
    std::unique_ptr<plat::headless::Session> session_;

    plat::Reading reading_;  // the scripted battery's fields as last set
    bool started_ = false;
    bool end_reported_ = false;
    int failures_ = 0;
    std::vector<std::unique_ptr<ContactSheet>> sheets_;
    std::vector<std::unique_ptr<Chart>> plots_;
    std::vector<int> sheet_lines_, plot_lines_;   // the line of each sheet and plot, for its write error
    std::map<std::string, std::string> written_;  // file as named -> path written
};

}  // namespace sim
