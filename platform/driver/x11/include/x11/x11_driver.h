// The X11 display driver: the layer's windows as real windows on an X display.
//
// Implemented:
//  [x] Override-redirect top-level windows on the default screen, mapped only
//      when shown; WM_CLASS, WM_NAME and _NET_WM_NAME from class and title.
//  [x] Presenting a window's pixels with XPutImage on 24- and 32-bit TrueColor
//      visuals (converted only when the visual's channel masks differ).
//  [x] A top-most band that stays above other clients' ordinary windows. Other
//      clients' override-redirect windows and windows marked
//      _NET_WM_STATE_ABOVE (as ours are) share the band and are left alone;
//      a window that keeps raising itself over the band wins after a few
//      rounds, until the next explicit top-most restack. The band answers a
//      cover as X reports it (VisibilityNotify), and, where X cannot say
//      (under a compositing manager, its selection followed through XFixes,
//      or while a window sharing the band covers it), as the root's children
//      are restacked; a restack the program asks for is sent only when the
//      band is not already on top and wholly seen, or under a compositing
//      manager when something was stacked or mapped over it since.
//  [x] Other programs' top-level windows found by WM_CLASS and name, also
//      inside a window manager's frame; shown, hidden, raised, lowered.
//  [x] Expose, button 1, motion, the keys Enter, Escape, Up, Down and Space;
//      a pointer and keyboard grab for modal menus; a keyboard grab, not the
//      focus, for windows that take the focus (boxes) while they are shown,
//      so a window manager's idea of the focus is never upset; then the
//      focus back on the window that had it, if the window manager moved it
//      (for a box a menu's item opens, the window that had it before the menu).
//  [x] The screen is the primary RandR 1.5 monitor (else the whole screen)
//      less the struts of the panels on it (_NET_WM_STRUT_PARTIAL, else
//      _NET_WM_STRUT; _NET_WORKAREA where no panel has one), with the
//      layer's origin at its top-left corner; panels, monitor changes and
//      screen size changes followed as the server reports them, asking only
//      about windows that came (together, through xcb), each of the
//      program's windows then kept at its distance to the nearer edges.
//  [x] SIGTERM, SIGINT and SIGHUP as a Close event for every window.
//  [x] A lost display connection ends the process with a message (code 1).
//  [x] An integer scale for HiDPI screens: program pixels drawn as blocks,
//      input and monitors divided back; chosen from Xft.dpi or the primary
//      monitor's physical size, or set.
//  [ ] Other mouse buttons, text input, multiple X screens, other visuals.
#pragma once

#include <memory>
#include <string>

#include "driver/driver.h"

namespace plat {

// Connects to `display_name` (empty: $DISPLAY), drawing each program pixel
// as a `scale` x `scale` block (1 to kMaxScale, or kAutoScale for
// display_scale.h's choice). `whole_monitor`: the screen is the whole
// primary monitor, panels and all. On failure returns nullptr and `error`
// says which display it tried and why.
[[nodiscard]] std::unique_ptr<Driver> make_x11_driver(const std::string &display_name, std::string &error,
                                                      int scale = 1, bool whole_monitor = false);

}  // namespace plat
