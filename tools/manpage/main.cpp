// Writes the manual page voltrim(1), its settings from the same table as
// --help, so the two never disagree.
//
//   voltrim-manpage VERSION OUT
#include <cstdio>
#include <string>

#include "entry/setting_docs.h"

namespace {

// roff takes a leading dot or quote as a request, and a backslash as an escape.
std::string roff(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: voltrim-manpage VERSION OUT\n");
        return 2;
    }
    FILE *out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, ".TH VOLTRIM 1 \"\" \"Voltrim %s\" \"User Commands\"\n", argv[1]);
    std::fputs(
        ".SH NAME\nvoltrim \\- battery gauge in the top-right corner of the screen\n"
        ".SH SYNOPSIS\n.B voltrim\n.RB [ \\-\\-help | \\-\\-version ]\n"
        ".SH DESCRIPTION\n"
        "A small top-most window, 46 \\(mu 24 pixels, in the top-right corner of the screen. "
        "It estimates the charge from the battery voltage alone, ignores spikes, and shows a battery "
        "with two digits, a coloured fill and a plug while on mains. Click it for a menu: "
        "About, Status... (the battery's voltage and temperature) and Exit.\n"
        ".PP\nOn X11 the screen is the primary monitor less the panels on it (their struts), so the "
        "gauge sits below or beside them; VOLTRIM_AREA=monitor puts it in the monitor's own corner. "
        "While the menu or a box is open it holds the keyboard without taking the focus, which stays "
        "with the window manager.\n"
        ".PP\nWithout an X display it runs on a virtual handheld for ten seconds of virtual time "
        "and saves a screenshot.\n"
        ".SH OPTIONS\nThe program takes no arguments; any other than these is an error.\n"
        ".TP\n.B \\-\\-help\nSays how to use it, its settings and where it reads the battery from.\n"
        ".TP\n.B \\-\\-version\nSays its version.\n"
        ".SH ENVIRONMENT\nThe layer under the program reads these; a bad value stops it, naming the "
        "variable.\n",
        out);
    for (const plat::SettingDoc &s : plat::setting_docs())
        std::fprintf(out, ".TP\n.B %s\n%s (default: %s).\n", s.name, roff(s.meaning).c_str(), roff(s.fallback).c_str());
    std::fprintf(out,
                 ".SH FILES\n.TP\n.I %s\nWhere the battery is read from: each supply's uevent, once a second.\n"
                 ".SH EXIT STATUS\n0 when it ends with Exit, a signal or a close, and for \\-\\-help and "
                 "\\-\\-version; 1 when it cannot start (a bad setting, no display); 2 for a bad argument.\n",
                 roff(plat::kDefaultPowerRoot).c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
