#include "panel.h"

namespace desktop_test {

Panel::Panel(const std::string &display, int width, int height) : d_(XOpenDisplay(display.c_str())), width_(width) {
    if (!d_) return;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, width, height, 0, 0, 0x3060c0);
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
    hints.x = 0;
    hints.y = 0;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(d_, w_, &hints);
    long motif[5] = {2, 0, 0, 0, 0};  // decorations given, and none
    const Atom motif_hints = XInternAtom(d_, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d_, w_, motif_hints, motif_hints, 32, PropModeReplace, reinterpret_cast<unsigned char *>(motif), 5);
    reserve(height);
    XMapWindow(d_, w_);
    XSync(d_, False);
}

Panel::~Panel() {
    if (d_) XCloseDisplay(d_);
}

void Panel::resize(int height) {
    if (!d_) return;
    XResizeWindow(d_, w_, static_cast<unsigned>(width_), static_cast<unsigned>(height));
    reserve(height);
    XSync(d_, False);
}

void Panel::reserve(int height) {
    // Top, across the whole width; _NET_WM_STRUT for window managers that
    // read only that.
    long partial[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width_ - 1, 0, 0};
    long full[4] = {0, 0, height, 0};
    XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(partial), 12);
    XChangeProperty(d_, w_, XInternAtom(d_, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(full), 4);
}

}  // namespace desktop_test
