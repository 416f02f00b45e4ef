/*
 * Answers --help and --version on standard output and refuses any other argument on standard
 * error. The result tells the caller which happened: nullopt without arguments, 0 once answered, 2
 * when refused. The help text joins the settings table with the environment as it stands, so its
 * battery line follows this run's variables.
 */
#include "entry/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/setting_docs.h"

namespace plat {

namespace {

std::string program_name(const char *argv0) {
    if (!argv0 || !*argv0) return "voltrim";
    const char *slash = std::strrchr(argv0, '/');
    // "/usr/bin/voltrim" gives "voltrim"; a name without a slash is kept whole.
    return slash ? slash + 1 : argv0;
}

// Where this run would read the battery, with the settings as they are now.
std::string battery_source() {
    // The trace outranks the root when both are set; a variable set but empty counts as unset.
    if (const char *trace = std::getenv("VOLTRIM_POWER_TRACE"); trace && *trace)
        return std::string("replayed from the trace file ") + trace + " (VOLTRIM_POWER_TRACE)";
    if (const char *root = std::getenv("VOLTRIM_POWER_ROOT"); root && *root)
        return std::string("read from ") + root + " (VOLTRIM_POWER_ROOT)";
    return std::string("read from the Linux power-supply class, ") + kDefaultPowerRoot;
}

void help(const std::string &name, const char *about) {
    std::printf("Usage: %s [--help | --version]\n\n", name.c_str());
    std::printf("%s\nIt takes no arguments. The layer under it reads these environment variables:\n\n", about);
    // Names are padded to 26 columns; a longer one shifts its meaning right, uncut.
    for (const SettingDoc &s : setting_docs())
        std::printf("  %-26s %s\n  %-26s (default: %s)\n", s.name, s.meaning, "", s.fallback);
    std::printf("\nThe battery is %s.\nA bad value stops the program, naming the variable.\n",
                battery_source().c_str());
}

}  // namespace

std::optional<int> answer_command_line(int argc, char **argv, const char *about) {
    if (argc < 2) return std::nullopt;
    const std::string name = program_name(argv[0]);
    // Only a lone option matches: "--help x" has argc 3 and ends in the refusal below.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        help(name, about);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n%s\n", name.c_str(), VOLTRIM_VERSION, VOLTRIM_LICENCE);
        return 0;
    }
    std::fprintf(stderr, "%s: unknown argument '%s'; the program takes none (try %s --help)\n", name.c_str(), argv[1],
                 name.c_str());
    return 2;
}

}  // namespace plat
