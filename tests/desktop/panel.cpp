/*
 * Puts up a dock window over its own X connection and publishes the room it takes as strut
 * properties. Type, position hints, decorations and strut are all set before the window is mapped,
 * so a window manager can read them when it first handles it. If the display cannot be opened, the
 * object stays inert, with a null connection that the public calls check.
 */
#include "panel.h"

namespace desktop_test {

Panel::Panel(const std::string &display, Edge edge, int depth, int screen_width, int screen_height)
    : d_(XOpenDisplay(display.c_str())), edge_(edge), width_(screen_width), height_(screen_height) {
    if (!d_) return;
    const bool top = edge == Edge::Top;
    // A right-hand panel 30 deep on a screen 1280 wide starts at x 1250.
    const int x = edge == Edge::Right ? screen_width - depth : 0;
    const int width = top ? screen_width : depth, height = top ? depth : screen_height;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), x, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, 0, 0x3060c0);
    std::string cls = "VoltrimTestPanel";
    XClassHint hint{cls.data(), cls.data()};
    XSetClassHint(d_, w_, &hint);
    Atom dock = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&dock), 1);
    // Where it asks to be, undecorated, also under a window manager that
    // takes it for an ordinary window.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = 0;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(d_, w_, &hints);
    long motif[5] = {2, 0, 0, 0, 0};  // decorations given, and none
    const Atom motif_hints = XInternAtom(d_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d_, w_, motif_hints, motif_hints, 32, PropModeReplace, reinterpret_cast<unsigned char *>(motif), 5);
    reserve(depth);
    XMapWindow(d_, w_);
    // The server has handled every request on return; a window manager may still be reacting.
    XSync(d_, False);
}

Panel::~Panel() {
    // Closing the connection destroys the window and its properties, which ends the reservation.
    if (d_) XCloseDisplay(d_);
}

void Panel::resize(int height) {
    if (!d_) return;
    XResizeWindow(d_, w_, static_cast<unsigned>(width_), static_cast<unsigned>(height));
    reserve(height);
    XSync(d_, False);
}

void Panel::reserve(int depth) {
    // Across the whole edge; _NET_WM_STRUT for window managers that read
    // only that.
    long partial[12] = {};
    // Xlib takes format 32 data as longs, even where a long has 64 bits.
    long full[4] = {};
    const int side = edge_ == Edge::Left ? 0 : edge_ == Edge::Right ? 1 : 2;
    partial[side] = full[side] = depth;
    // Start and end pairs follow the four depths, and ends are inclusive: a top panel 1280 wide
    // sets partial[9] to 1279, its start staying 0.
    partial[4 + 2 * side + 1] = (edge_ == Edge::Top ? width_ : height_) - 1;
    XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(partial), 12);
    XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(full), 4);
}

}  // namespace desktop_test
