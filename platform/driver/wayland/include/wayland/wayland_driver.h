// The Wayland display driver: the layer's windows as layer-shell surfaces.
//
// Implemented:
//  [x] Every top-level window of the program a zwlr_layer_surface_v1, on the
//      overlay layer when top-most (the top layer otherwise), anchored to the
//      nearer corner of the usable area with margins that give its position,
//      exclusive zone 0 (kept clear of panels that reserve space); mapped
//      only while shown, made again when the compositor closes it.
//  [x] A menu an xdg_popup of the layer surface tapped (get_popup), placed by
//      a positioner that keeps it on the output, with the seat's grab on the
//      tap's serial; dismissed by the compositor, it closes.
//  [x] The screen is the usable area of the output the compositor chooses,
//      learnt from a layer surface spanning it that is never mapped; its
//      changes.
//  [x] Pixels through wl_shm, two buffers a window, a new frame only into
//      one the compositor has released, after the last frame's callback,
//      damaging only what changed; no commit for unchanged pixels.
//  [x] Pointer motion and button 1, and the first touch point, as taps; keys
//      through xkbcommon (Enter, Escape, Up, Down, Space). A window that takes
//      the focus, or the window a menu is a popup of while it is open, takes
//      the keyboard exclusively; the gauge otherwise never does.
//  [x] The output's scale, followed live from the outputs the surfaces
//      enter: program pixels drawn as blocks, the layer's popups at device
//      resolution; a fractional scale (wp_fractional_scale_v1 with
//      wp_viewporter) for the program's windows, as nearest blocks, and
//      for the layer's popups, made at it (scale120()) and shown through a
//      viewport.
//  [x] Other programs' windows from a registry of the session's windows
//      under $XDG_RUNTIME_DIR (Wayland shows no client another's): one
//      program per class, windows found by class and title, hidden while
//      another program asks and shown again when it ends or dies.
//  [x] SIGTERM, SIGINT and SIGHUP as a Close event for every window.
//  [x] A lost compositor ends the process with a message (code 1).
//  [x] The output chosen by name (wl_output 4), else the compositor's choice;
//      outputs added and removed live, the windows moved to the
//      compositor's choice when theirs goes and back when it returns.
#pragma once

#include <memory>
#include <string>

#include "driver/driver.h"

namespace plat {

enum class WaylandRefusal {
    None,
    NoCompositor,  // nothing answers at the socket
    NoLayerShell,  // a compositor without zwlr_layer_shell_v1
    NoSuchOutput,  // the output asked for is not there
    Other,
};

// Connects to `display_name` (empty: $WAYLAND_DISPLAY), drawing each program
// pixel as a `scale` x `scale` block (1 to kMaxScale, or kAutoScale for the
// output's own), on the output named `output` (empty: the one the compositor
// chooses). On failure returns nullptr, `error` says which compositor it
// tried and why and `refusal` what kind of failure it was.
[[nodiscard]] std::unique_ptr<Driver> make_wayland_driver(const std::string &display_name, std::string &error,
                                                          WaylandRefusal &refusal, int scale = kAutoScale,
                                                          const std::string &output = "");

}  // namespace plat
