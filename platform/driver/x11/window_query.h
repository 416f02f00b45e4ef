// Questions the driver asks the server about windows, ours or not. They
// answer "nothing" for a window that has gone; run them under an ErrorTrap.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "connection.h"

namespace plat::x11 {

// Bottom to top, as the server stacks them.
std::vector<Window> children_of(Display *display, Window w);
std::optional<Window> parent_of(Display *display, Window w);
// The top-level window (a child of the root) that holds `w`.
Window toplevel_of(Display *display, Window root, Window w);
bool has_property(Display *display, Window w, Atom property);
// The window a program made, inside a window manager's frame when there is one.
Window client_of(const Connection &connection, Window toplevel);
std::optional<std::string> class_of(Display *display, Window w);
// _NET_WM_NAME, else WM_NAME, as UTF-8; empty when neither is set.
std::string name_of(const Connection &connection, Window w);
// A property of 32-bit values (CARDINAL, WINDOW, ATOM: `type`), as Xlib
// gives them, in longs; nothing when it is not set or of another type.
std::optional<std::vector<long>> long_property(Display *display, Window w, Atom property, Atom type);
// Marked to stay above ordinary windows.
bool wants_above(const Connection &connection, Window w);

// Questions asked together: each is sent as it is asked, and the first
// answer taken waits for them all at once (xcb's cookies), so a batch costs
// one round trip however many windows it asks about. A window that has
// gone answers nothing, and no error reaches the error handler.
class Questions {
public:
    explicit Questions(Display *display);
    ~Questions();
    Questions(const Questions &) = delete;
    Questions &operator=(const Questions &) = delete;

    // The numbers to take the answers by.
    size_t property(Window w, Atom property, Atom type);  // 32-bit values, as long_property gives them
    size_t attributes(Window w);
    size_t children(Window w);

    std::optional<std::vector<long>> longs(size_t question);
    // The window's map state (IsUnmapped, IsUnviewable, IsViewable).
    std::optional<int> map_state(size_t question);
    std::optional<std::vector<Window>> windows(size_t question);

private:
    void *reply(size_t question);

    xcb_connection_t *connection_;
    std::vector<unsigned int> asked_;  // xcb's sequence numbers; 0 once answered
};

}  // namespace plat::x11
