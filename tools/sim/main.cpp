// voltrim-sim: runs the unchanged program on the virtual device from a
// scenario file and reports what a person would have seen.
//
//   voltrim-sim [--log-json FILE] [--out DIR] [--quiet] SCENARIO
//   voltrim-sim [--help | --version]
//
// Exit status: 0 when every expectation held, 1 when one failed, 2 when the
// scenario (or the command line) is wrong. docs/simulator.md has the format.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "event_log.h"
#include "files/safe_write.h"
#include "parse.h"
#include "runner.h"

namespace {

constexpr char kUsage[] = "usage: voltrim-sim [--log-json FILE] [--out DIR] [--quiet] SCENARIO\n";

constexpr char kHelp[] =
    "Usage: voltrim-sim [--log-json FILE] [--out DIR] [--quiet] SCENARIO\n"
    "       voltrim-sim [--help | --version]\n\n"
    "voltrim-sim, the Voltrim device simulator: runs the unchanged gauge on a virtual handheld from a\n"
    "scenario file (the screen, the battery over time, taps and keys, pictures, and what should be on the\n"
    "screen) and prints what a person would have seen. Virtual time jumps from tick to tick.\n\n"
    "  --log-json FILE   also write every event of the log to FILE, one JSON object per line\n"
    "  --out DIR         write the scenario's pictures to DIR (made if missing), not beside the scenario\n"
    "  --quiet           no log on standard output; failures and errors still go to standard error\n\n"
    "Exit status: 0 when every expectation held, 1 when one failed, 2 for a bad scenario or command line.\n"
    "The scenario format is in voltrim-sim(1) and simulator.md, with examples, in the documentation.\n";

struct Arguments {
    std::string scenario;
    std::string json;
    std::string out;
    bool quiet = false;
};

bool parse_arguments(int argc, char **argv, Arguments &args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](std::string &into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "voltrim-sim: %s needs a value\n%s", a.c_str(), kUsage);
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--log-json") {
            if (!value(args.json)) return false;
        } else if (a == "--out") {
            if (!value(args.out)) return false;
        } else if (a == "--quiet") {
            args.quiet = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("voltrim-sim %s\n%s\n", VOLTRIM_VERSION, VOLTRIM_LICENCE);
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "voltrim-sim: unknown option %s\n%s", a.c_str(), kUsage);
            return false;
        } else if (args.scenario.empty()) {
            args.scenario = a;
        } else {
            std::fprintf(stderr, "voltrim-sim: one scenario at a time (%s and %s given)\n%s", args.scenario.c_str(),
                         a.c_str(), kUsage);
            return false;
        }
    }
    if (args.scenario.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) return sim::kBadScenario;

    std::string error;
    const auto scenario = sim::parse_scenario(args.scenario, error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return sim::kBadScenario;
    }

    // Written beside its target and renamed over it at the end, so a run
    // that fails to write it leaves the last log as it was.
    plat::SafeFile json;
    if (!args.json.empty() && !json.open(args.json, error)) {
        std::fprintf(stderr, "voltrim-sim: --log-json: %s\n", error.c_str());
        return sim::kBadScenario;
    }
    const std::filesystem::path out = args.out.empty() ? scenario->folder : std::filesystem::path(args.out);
    int status;
    {
        sim::EventLog log(args.quiet ? nullptr : stdout, json.stream());
        sim::Runner runner(*scenario, log, out, stderr);
        status = runner.run();
    }
    if (json.stream() && !json.commit(error)) {
        std::fprintf(stderr, "voltrim-sim: --log-json: %s\n", error.c_str());
        return sim::kBadScenario;
    }
    return status;
}
