// Writes the manual pages voltrim(1), voltrim-indicator(1) and
// voltrim-sim(1), the settings from the same table as --help, so the two
// never disagree.
//
//   voltrim-manpage VERSION DIR   (writes DIR/voltrim.1 and the others)
#include <cstdio>
#include <string>

#include "entry/setting_docs.h"

namespace {

// roff takes a leading dot or quote as a request, and a backslash as an escape.
std::string roff(const std::string &text) {
    std::string out;
    // Works character by character, so a backslash in the text cannot start an escape of its own.
    // A plain hyphen may be typeset as a typographic one; `\-` keeps it a minus sign that can be
    // copied into a shell.
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // `\&` has no width and prints nothing, but it moves the dot or quote away from the start of
    // the line: ".5-x" comes out as "\&.5\-x". Only the first character is tested, so the text has
    // to be a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The arguments go in as they are, without roff(), so a summary has to carry its own escapes, as
// those in kPages do. The empty third field of .TH is the date. The NAME line keeps the form "name
// \- summary", which the tools that index manual pages look for.
void title(FILE *out, const char *name, const char *upper, const char *summary, const char *version) {
    std::fprintf(out, ".TH %s 1 \"\" \"Voltrim %s\" \"User Commands\"\n.SH NAME\n%s \\- %s\n", upper, version, name,
                 summary);
}

void environment(FILE *out) {
    std::fputs(
        ".SH ENVIRONMENT\nThe layer under the program reads these; a bad value stops it before it reads "
        "the battery or opens a window, with status 1 and a message naming the variable.\n",
        out);
    // One tagged paragraph for each setting, in the table's order. The meaning and the default are
    // plain text shared with --help, so they are escaped here and not in the table. The strings
    // roff() returns live until the fprintf call is over, which is long enough for their c_str().
    for (const plat::SettingDoc &s : plat::setting_docs())
        std::fprintf(out, ".TP\n.B %s\n%s (default: %s).\n", s.name, roff(s.meaning).c_str(), roff(s.fallback).c_str());
    std::fprintf(out, ".SH FILES\n.TP\n.I %s\nWhere the battery is read from: each supply's uevent, once a second.\n",
                 roff(plat::kDefaultPowerRoot).c_str());
}

// Fixed text that is already roff: hyphens are written `\-` here and must not go through roff()
// again, or the backslashes would be printed.
void layer_options(FILE *out) {
    std::fputs(
        ".SH OPTIONS\nThe program takes no arguments; any other than these is an error.\n"
        ".TP\n.B \\-\\-help\nSays how to use it, its settings and where it reads the battery from.\n"
        ".TP\n.B \\-\\-version\nSays its version and licence.\n",
        out);
}

// Kept apart from layer_options() so that write_page() can put the environment and files sections
// between the two.
void layer_exit_status(FILE *out) {
    std::fputs(
        ".SH EXIT STATUS\n"
        ".TP\n.B 0\nIt ended with Exit, a signal (SIGTERM, SIGINT) or a close; another copy was running "
        "already; \\-\\-help and \\-\\-version.\n"
        ".TP\n.B 1\nIt could not start (a bad setting, no display server or compositor to open, a trace "
        "it cannot read); the X server or the Wayland compositor went away while it ran; on the virtual "
        "device, the screenshot could not be written.\n"
        ".TP\n.B 2\nA bad argument.\n",
        out);
}

// The licence is plain text and is escaped, while see_also holds .BR requests and goes in raw. It
// has to start on a line of its own, because a request is recognised only there, hence the line
// break before its %s.
void trailer(FILE *out, const char *see_also) {
    std::fprintf(out,
                 ".SH REPORTING BUGS\nSay what you ran, on which desktop, what it printed on standard error "
                 "and what you saw, to the project's issue tracker.\n"
                 ".SH COPYRIGHT\n%s\n.SH SEE ALSO\n%s\n",
                 roff(VOLTRIM_LICENCE).c_str(), see_also);
}

// Ready-made roff, written out unescaped. Each request needs a line break before it, and the text
// has to end with one, because the next section's .SH follows directly. `\(mu` is the
// multiplication sign. There are no OPTIONS or EXIT STATUS here, since write_page() adds them for
// a page on the layer.
constexpr char kGauge[] =
    ".SH SYNOPSIS\n.B voltrim\n.RB [ \\-\\-help | \\-\\-version ]\n"
    ".SH DESCRIPTION\n"
    "A small top-most window, 46 \\(mu 24 pixels, in the top-right corner of the screen. "
    "It estimates the charge from the battery voltage alone, ignores spikes, and shows a battery "
    "with two digits, a coloured fill and a plug while on mains. Click it for a menu: "
    "About, Status... (the battery's voltage and temperature) and Exit.\n"
    ".PP\nUnder a Wayland compositor with the layer-shell protocol (sway and the other wlroots "
    "compositors, KDE Plasma, phosh) it is a layer surface on the overlay layer, in the top-right "
    "corner of the output's usable area. On a compositor without it (GNOME) it runs through XWayland "
    "as an X11 window when DISPLAY is set.\n"
    ".PP\nOn X11 the screen is the primary monitor less the panels on it (their struts), so the "
    "gauge sits below or beside them; VOLTRIM_AREA=monitor puts it in the monitor's own corner. "
    "While the menu or a box is open it holds the keyboard without taking the focus, which stays "
    "with the window manager.\n"
    ".PP\nWith neither WAYLAND_DISPLAY nor DISPLAY set it runs on a virtual handheld for ten seconds of "
    "virtual time and saves a screenshot.\n"
    ".PP\nIt hides the shell's battery indicator (a window of class EdStatusPower, such as "
    "voltrim-indicator) while it runs and gives it back when it ends. A second copy finds the first and "
    "ends at once with status 0. With no battery it shows 00 % with a plug.\n";

// The .BR request takes the rest of its line as arguments, so the line break after "(1)" is what
// returns to running text.
constexpr char kIndicator[] =
    ".SH SYNOPSIS\n.B voltrim\\-indicator\n.RB [ \\-\\-help | \\-\\-version ]\n"
    ".SH DESCRIPTION\n"
    "A desktop has no handheld shell, so nothing owns the battery indicator that "
    ".BR voltrim (1)\nhides while it runs. This tiny program stands in for it: a window of class "
    "EdStatusPower in the gauge's place, on X11 or on a Wayland compositor with layer-shell, showing the "
    "battery's own percentage. Start it before the gauge to see the gauge hide it and give it back.\n";

// Its own options and exit status: it is no program on the layer.
constexpr char kSimulator[] =
    ".SH SYNOPSIS\n.B voltrim\\-sim\n.RB [ \\-\\-log\\-json\n.IR FILE ]\n.RB [ \\-\\-out\n.IR DIR ]\n"
    ".RB [ \\-\\-quiet ]\n.I SCENARIO\n.br\n.B voltrim\\-sim\n.RB [ \\-\\-help | \\-\\-version ]\n"
    ".SH DESCRIPTION\n"
    "Runs the unchanged gauge on the virtual device from a scenario file: the screen, the battery over "
    "time (readings, ramps, spikes, trace files), taps and keys, pictures, and expectations about what is "
    "on the screen. Virtual time jumps from tick to tick, so a simulated day takes well under a second. It "
    "prints a log of what a person would have seen.\n"
    ".SH OPTIONS\n"
    ".TP\n.BI \\-\\-log\\-json \" FILE\"\nAlso write every event of the log to FILE, one JSON object per "
    "line.\n"
    ".TP\n.BI \\-\\-out \" DIR\"\nWrite the files the scenario makes (screenshots, sheets, plots) to DIR "
    "(made if missing) instead of the scenario's own folder: needed for a scenario in a folder you may not "
    "write, such as the installed examples.\n"
    ".TP\n.B \\-\\-quiet\nNo log on standard output; failures and errors still go to standard error.\n"
    ".TP\n.B \\-\\-help\nSays how to use it.\n"
    ".TP\n.B \\-\\-version\nSays its version and licence.\n"
    ".SH SCENARIOS\n"
    "One command a line; # starts a comment. Durations are written 500ms, 2s, 1h30min, 1d; voltages 3850mV or "
    "3.85V; temperatures 31.5C.\n"
    ".TP\n.B The device\nscreen WxH, indicator on|off.\n"
    ".TP\n.B The battery\nbattery V [ac=A] [flag=F] [temp=T], battery fail, ramp V1 \\-> V2 over D, "
    "spike \\(+-V for D, trace FILE.\n"
    ".TP\n.B The program\nstart, wait D, close, second\\-copy [expect CODE].\n"
    ".TP\n.B A person's hand\ntap X Y, tap gauge, tap item \"TEXT\", press ok, key enter|escape|up|down|space.\n"
    ".TP\n.B Pictures\nscreenshot FILE [AREA] [scale N], sheet FILE every D, plot FILE.\n"
    ".TP\n.B Expectations\nexpect window CLASS STATE..., expect shown N, expect bar N, expect fill COLOUR, "
    "expect plug, expect no plug, expect ticks N, expect paints N, expect menu \"ITEM\"..., expect no menu, "
    "expect box \"CAPTION\" [\"TEXT\"], expect no box, expect pixels AREA equal FILE, expect running, "
    "expect ended CODE.\n"
    ".PP\nThe full format, each command and the log are in simulator.md in the documentation (for the "
    "Debian package, /usr/share/doc/voltrim/simulator.md); the examples folder beside it has a day's "
    "discharge, charging, the spike filter and the tap menu.\n"
    ".SH EXAMPLES\n.EX\nvoltrim\\-sim \\-\\-out /tmp/pictures /usr/share/doc/voltrim/examples/tap\\-menu.sim\n"
    ".EE\n"
    ".SH EXIT STATUS\n"
    ".TP\n.B 0\nThe scenario ran to its end and every expectation held; \\-\\-help and \\-\\-version.\n"
    ".TP\n.B 1\nAt least one expectation failed (each is said on standard error as FILE:LINE).\n"
    ".TP\n.B 2\nThe scenario or the command line is wrong, or a file it names cannot be read or "
    "written.\n";

// One manual page. All strings but name are written as roff source, so they carry their own
// escapes.
struct Page {
    // Also the file's name, so it stays free of roff escapes: "voltrim-sim" is written to
    // DIR/voltrim-sim.1.
    const char *name;
    const char *upper;
    const char *summary;
    const char *body;  // from SYNOPSIS on
    bool on_layer;     // takes the layer's options and settings
    const char *see_also;
};

// main() writes one file for each row, so a new page needs just its text and a row here. The
// simulator's row has on_layer false because its body already has its own OPTIONS and EXIT STATUS,
// which would otherwise appear twice.
constexpr Page kPages[] = {
    {"voltrim", "VOLTRIM", "battery gauge in the top\\-right corner of the screen", kGauge, true,
     ".BR voltrim\\-indicator (1),\n.BR voltrim\\-sim (1)"},
    {"voltrim-indicator", "VOLTRIM-INDICATOR", "stand\\-in for a handheld shell's battery indicator", kIndicator, true,
     ".BR voltrim (1)"},
    {"voltrim-sim", "VOLTRIM-SIM", "run the Voltrim gauge on a virtual handheld from a scenario", kSimulator, false,
     ".BR voltrim (1)"},
};

// Fixes the order of the sections: the name, the body from SYNOPSIS on, then for a page on the
// layer the options, environment, files and exit status, and last the trailer common to all pages.
void write_page(FILE *out, const Page &page, const char *version) {
    title(out, page.name, page.upper, page.summary, version);
    // The body must not be used as a format string: kGauge contains a bare percent sign in "00 %",
    // which fprintf would take for a conversion.
    std::fputs(page.body, out);
    if (page.on_layer) {
        layer_options(out);
        environment(out);
        layer_exit_status(out);
    }
    trailer(out, page.see_also);
}

}  // namespace

// Returns 2 for a wrong number of arguments and 1 when a page cannot be written. The first failure
// ends the run, and the pages written before it stay in place.
int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: voltrim-manpage VERSION DIR\n");
        return 2;
    }
    for (const Page &page : kPages) {
        const std::string path = std::string(argv[2]) + "/" + page.name + ".1";
        // Replaces an existing page but does not create the directory, so DIR has to exist.
        FILE *out = std::fopen(path.c_str(), "w");
        if (!out) {
            std::perror(path.c_str());
            return 1;
        }
        write_page(out, page, argv[1]);
        // Closing flushes what is still buffered, so a full disk may show up only here.
        if (std::fclose(out) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
