/*
 * Holds a constant table of the layer's environment variables, each row giving a name, a meaning
 * and the words for the unset case, and lends it out as a read-only span. The texts are plain
 * literals that nothing here parses, so a range or default changed where the settings are read has
 * to be changed here by hand too. The power-supply folder differs: its row uses the same constant
 * that initialises the setting.
 */
#include "entry/setting_docs.h"

namespace plat {

namespace {

// In the README's order and words.
constexpr SettingDoc kSettings[] = {
    {"VOLTRIM_DRIVER",
     "wayland (layer-shell surfaces on WAYLAND_DISPLAY), x11 (a real window on DISPLAY), headless (the virtual "
     "device) or auto",
     "auto: wayland when WAYLAND_DISPLAY is set and its compositor has layer-shell, else x11 when DISPLAY is set, "
     "headless when neither is set; a display named that cannot serve ends it with 1"},
    {"VOLTRIM_POWER_TRACE", "replay battery readings from this trace file instead of reading the battery", "unset"},
    {"VOLTRIM_POWER_ROOT", "where the Linux power-supply class lives (an existing folder)", kDefaultPowerRoot},
    {"VOLTRIM_CELLS",
     "cells in series in the battery pack, 1 to 8, or auto (from its design values, else its reading and capacity)",
     "auto"},
    {"VOLTRIM_FONT", "a font file for menus and boxes, instead of fontconfig's sans-serif", "unset"},
    {"VOLTRIM_SCALE",
     "X11 and Wayland: draw every pixel as an N x N block (menus and boxes with text N times the size), 1 to 16, or "
     "auto (Wayland: the output's scale; X11: the desktop's Xft.dpi, else the primary monitor's physical size: 2 "
     "from 192 dpi, 3 from 288, ...)",
     "auto"},
    {"VOLTRIM_AREA",
     "X11: where the gauge keeps to, workarea (the primary monitor less its panels) or monitor (the whole "
     "primary monitor, over a panel's corner)",
     "workarea"},
    {"VOLTRIM_OUTPUT", "Wayland: the output the gauge goes on, by its name (as swaymsg -t get_outputs lists them)",
     "the one the compositor chooses"},
    {"VOLTRIM_SCREEN", "virtual device: screen size, WIDTHxHEIGHT", "240x320"},
    {"VOLTRIM_INDICATOR", "virtual device: whether the shell's indicator is there, 1 or 0", "1"},
    {"VOLTRIM_RUN_FOR", "virtual device: seconds of virtual time to run before closing", "10"},
    {"VOLTRIM_SCREENSHOT", "virtual device: where to save the screen at the end (PNG; a failed write ends it with 1)",
     "voltrim-screen.png"},
    {"VOLTRIM_SCREENSHOT_SCALE", "virtual device: whole-number scale of that screenshot", "2"},
};

}  // namespace

// The span points straight at the constexpr array, which has static storage, so it stays valid for
// the whole run. Its length comes from the array type, so a new row needs no count updated.
std::span<const SettingDoc> setting_docs() { return kSettings; }

}  // namespace plat
