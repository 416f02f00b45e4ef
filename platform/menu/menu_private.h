// The popup menu inside the layer: its layout and the record of a menu
// being tracked.
#pragma once

#include <vector>

#include <windows.h>

#include "core/geometry.h"
#include "menu/menu_table.h"
#include "popup/popups.h"

namespace plat {

// Window coordinates: the frame is part of the window.
//
// A menu taller than the screen is as tall as the screen, with a scroll
// arrow at its top and bottom, as the device's own scrolling menus: a tap
// on an arrow moves the menu one item (an arrow is gray when there is no
// further to go), and an item that would be cut by an arrow is not drawn.
struct MenuLayout {
    Size size;
    std::vector<Rect> items;    // one per item, full width inside the frame; empty when out of view
    std::vector<Rect> content;  // the same with the whole menu in view
    Rect up, down;              // the scroll arrows; empty when the menu fits
    int first = 0;              // the first item in view
    int text_left = 0;          // where item texts start
    int line_height = 0;
};

MenuLayout layout_menu(const std::vector<MenuItem> &items, Font &font, Size screen);
// Whether the menu can move by `step` items (-1 up, +1 down).
bool can_scroll(const MenuLayout &l, int step);
// Puts item `first` at the top of the view, or as near as the menu goes;
// false when nothing moved.
bool scroll_menu(MenuLayout &l, int first);
// Scrolls as little as needed to bring `index` into view.
bool scroll_into_view(MenuLayout &l, int index);
// Where a menu of `size` opens for a point and TPM_ alignment flags: the
// aligned rect, then shifted to lie on the monitor as far as it fits.
Rect place_menu(Size size, Point at, UINT flags, const Rect &monitor);

// One tracked menu; it lives on TrackPopupMenuEx's stack.
struct MenuRun {
    HWND owner = nullptr;  // told of the loop, the highlight and the end
    HMENU menu = nullptr;
    std::vector<MenuItem> items;  // a copy: the program may change its menu meanwhile
    MenuLayout layout;
    int highlighted = -1;
    bool pressed = false;  // a button went down while open: only then does an up choose
    bool done = false;
    bool notify = true;      // the owner hears of the menu's opening and closing (no TPM_NONOTIFY)
    bool menu_gone = false;  // DestroyMenu took the menu while it was open
    UINT_PTR chosen = 0;
};

bool selectable(const MenuItem &item);
LRESULT CALLBACK menu_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
