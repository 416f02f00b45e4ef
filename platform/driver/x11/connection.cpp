/*
 * Opens an X display, refuses one whose default visual cannot be drawn on, and decides what
 * becomes of X errors. open() builds the Connection first and checks it afterwards, so a refusal
 * closes the display through the destructor. The error handlers are shared by all connections and
 * counted in and out. Live ErrorTraps form a stack headed by g_trap, which on_x_error searches
 * from the innermost outwards. Traps must therefore end in reverse order of their making, and
 * before their display is closed.
 */
#include "connection.h"

#include <X11/XKBlib.h>
// For _XSend, the flush without the read.
#include <X11/Xlibint.h>

#include <cstdio>
#include <cstdlib>

namespace plat::x11 {

namespace {

// Xlib's handlers are process-wide; ours stay installed while any
// connection is open.
int g_connections = 0;
XErrorHandler g_previous_error_handler = nullptr;
XIOErrorHandler g_previous_io_handler = nullptr;
ErrorTrap *g_trap = nullptr;

// Xlib does not carry on after an IO error, so this must not return. std::exit does not unwind the
// stack: a Connection held by a local variable is not destroyed.
[[noreturn]] int on_io_error(Display *display) {
    std::fprintf(stderr, "voltrim: lost the connection to X display '%s'; the X server closed it or went away\n",
                 DisplayString(display));
    std::exit(1);
}

const char *visual_class_name(int c) {
    switch (c) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "an unknown class";
    }
}

// Depth counts the meaningful bits, not the storage: a depth of 24 may be kept in 24 or 32 bits. A
// depth the server does not list gives 0, which open() refuses as well.
int bits_per_pixel(Display *display, int depth) {
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

}  // namespace

int on_x_error(Display *display, XErrorEvent *event) {
    for (ErrorTrap *trap = g_trap; trap; trap = trap->outer_) {
        // Errors arrive late, so the serial tells which trap the request belongs to. With an outer
        // trap from 100 and an inner one from 120 on the same display, an error for request 110
        // marks the outer, and one for 90 is reported.
        if (trap->display_ == display && event->serial >= trap->first_serial_) {
            trap->failed_ = true;
            return 0;
        }
    }
    // Not fatal: a request that failed changed nothing, and the program
    // goes on the way it would have without it.
    char text[160];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "voltrim: X error on display '%s': %s (request %d.%d, resource 0x%lx)\n",
                 DisplayString(display), text, event->request_code, event->minor_code, event->resourceid);
    return 0;
}

std::unique_ptr<Connection> Connection::open(const std::string &display_name, std::string &error) {
    std::string name = display_name;
    if (name.empty()) {
        const char *env = std::getenv("DISPLAY");
        if (!env || !*env) {
            error = "cannot open an X display: no display was named and DISPLAY is not set";
            return nullptr;
        }
        name = env;
    }
    Display *display = XOpenDisplay(name.c_str());
    if (!display) {
        error = "cannot open display '" + name + "': no X server answers there or it refused the connection";
        return nullptr;
    }
    // Owns the display from here on, so each early return below closes it. The name is copied in,
    // as the messages below still need it.
    std::unique_ptr<Connection> connection(new Connection(display, name));
    // A held key repeats as presses alone, so a release means the key came
    // up: a box's button pushed with Space answers only then.
    XkbSetDetectableAutoRepeat(display, True, nullptr);

    Visual *visual = DefaultVisual(display, connection->screen_);
    int depth = connection->depth_;
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32)) {
        error = "display '" + name + "': the default visual is " + visual_class_name(visual->c_class) + " of depth " +
                std::to_string(depth) + "; the X11 driver draws only on a TrueColor visual of depth 24 or 32";
        return nullptr;
    }
    if (int bits = bits_per_pixel(display, depth); bits != 32) {
        error = "display '" + name + "': depth " + std::to_string(depth) + " is stored in " + std::to_string(bits) +
                " bits per pixel; the X11 driver needs 32";
        return nullptr;
    }
    connection->format_ =
        PixelFormat(static_cast<uint32_t>(visual->red_mask), static_cast<uint32_t>(visual->green_mask),
                    static_cast<uint32_t>(visual->blue_mask), depth);

    const char *names[] = {"WM_STATE",
                           "_NET_WM_NAME",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "UTF8_STRING",
                           "_NET_WM_STRUT",
                           "_NET_WM_STRUT_PARTIAL",
                           "_NET_WORKAREA",
                           "_NET_CURRENT_DESKTOP",
                           "_NET_CLIENT_LIST",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DOCK",
                           "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_SUPPORTING_WM_CHECK"};
    constexpr int kAtoms = sizeof names / sizeof names[0];
    // Catches only a missing or extra name. The names must also follow the field order of Atoms,
    // since two swapped ones would still compile.
    static_assert(sizeof(Atoms) == kAtoms * sizeof(Atom), "one name for every atom");
    Atom atoms[kAtoms];
    // One round trip for the whole list. False creates atoms the server does not have yet.
    XInternAtoms(display, const_cast<char **>(names), kAtoms, False, atoms);
    Atoms &a = connection->atoms_;
    a = {atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6], atoms[7],
         atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14]};
    return connection;
}

Connection::Connection(Display *display, std::string name)
    : display_(display),
      name_(std::move(name)),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      depth_(DefaultDepth(display, screen_)) {
    // Only the first connection saves the old handlers; a second one would save ours as the
    // previous ones.
    if (g_connections++ == 0) {
        g_previous_error_handler = XSetErrorHandler(on_x_error);
        g_previous_io_handler = XSetIOErrorHandler(on_io_error);
    }
}

Connection::~Connection() {
    // Closing comes first because it syncs, and errors still on their way must find our handlers
    // installed.
    XCloseDisplay(display_);
    if (--g_connections == 0) {
        XSetErrorHandler(g_previous_error_handler);
        XSetIOErrorHandler(g_previous_io_handler);
    }
}

void Connection::flush() { _XSend(display_, nullptr, 0); }

// NextRequest is the serial the coming request will get, so requests sent earlier stay outside
// this trap.
ErrorTrap::ErrorTrap(Display *display) : display_(display), first_serial_(NextRequest(display)), outer_(g_trap) {
    g_trap = this;
}

ErrorTrap::~ErrorTrap() {
    // Brings in the errors of requests made under the trap while it can still be found.
    XSync(display_, False);
    g_trap = outer_;
}

// Costs a round trip at each call. The answer covers the trap's whole life: once true, it stays
// true.
bool ErrorTrap::failed() {
    XSync(display_, False);
    return failed_;
}

}  // namespace plat::x11
