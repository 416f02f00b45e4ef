// Xlib, made safe to include next to the driver seam: X.h defines `None`
// and `Expose` as macros, which would rewrite Key::None and
// Event::Kind::Expose. Include this instead of the X headers directly.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace plat::x11 {
constexpr unsigned long kNone = None;
constexpr int kExposeEvent = Expose;
}  // namespace plat::x11

#undef None
#undef Expose
