// Questions the driver asks the server about windows, ours or not. They
// answer "nothing" for a window that has gone; run them under an ErrorTrap.
#pragma once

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

}  // namespace plat::x11
