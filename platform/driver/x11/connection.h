// One connection to an X display: the screen, its visual and the atoms the
// driver uses, plus the error handling every request runs under.
#pragma once

#include <memory>
#include <string>

#include "pixel_format.h"
#include "x11/xlib.h"

namespace plat::x11 {

struct Atoms {
    Atom wm_state;
    Atom net_wm_name;
    Atom net_wm_state;
    Atom net_wm_state_above;
    Atom utf8_string;
    // The panels' struts and the window manager's word on them.
    Atom net_wm_strut;
    Atom net_wm_strut_partial;
    Atom net_workarea;
    Atom net_current_desktop;
    Atom net_client_list;
    Atom net_wm_window_type;
    Atom net_wm_window_type_dock;
    Atom net_wm_window_type_notification;  // ours that take no keyboard
    // Giving the focus back through the window manager.
    Atom net_active_window;
    Atom net_supporting_wm_check;
};

class Connection {
public:
    // Nothing, with `error` set, when the display cannot be opened or its
    // default visual is not one the driver can draw on.
    [[nodiscard]] static std::unique_ptr<Connection> open(const std::string &display_name, std::string &error);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Display *display() const { return display_; }
    const std::string &name() const { return name_; }
    int screen() const { return screen_; }
    Window root() const { return root_; }
    int depth() const { return depth_; }
    const PixelFormat &format() const { return format_; }
    const Atoms &atoms() const { return atoms_; }
    int fd() const { return ConnectionNumber(display_); }
    // Sends what Xlib holds back. XFlush does that and then reads the
    // socket as well, which on an idle display only fails with EAGAIN.
    void flush();

private:
    Connection(Display *display, std::string name);

    Display *display_;
    std::string name_;
    int screen_;
    Window root_;
    int depth_;
    PixelFormat format_;
    Atoms atoms_{};
};

// While one lives, protocol errors on its display are recorded instead of
// reported: windows of other programs may vanish under any request.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

    // Waits for the server to answer everything sent so far.
    bool failed();

private:
    friend int on_x_error(Display *, XErrorEvent *);

    Display *display_;
    unsigned long first_serial_;
    bool failed_ = false;
    ErrorTrap *outer_;
};

}  // namespace plat::x11
