// What a person would see of the layer's open popups, for tests and the
// simulator: the open menu and the innermost open message box, in screen
// coordinates. Safe to call while the program waits, from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "core/context.h"
#include "core/geometry.h"

namespace plat {

struct MenuItemView {
    std::u16string text;  // empty for a separator
    UINT_PTR id = 0;
    bool separator = false;
    bool grayed = false;
    Rect rect;
};

struct MenuView {
    HWND window = nullptr;
    Rect rect;
    std::vector<MenuItemView> items;  // an item scrolled out of view has an empty rect
    int highlighted = -1;  // index into items, -1 for none
    Rect up, down;         // the scroll arrows of a menu taller than the screen; empty otherwise
};

struct BoxView {
    HWND window = nullptr;
    std::u16string caption;
    std::u16string text;
    Rect rect;
    Rect ok;  // the OK button
};

std::optional<MenuView> open_menu(Context &ctx);
std::optional<BoxView> open_box(Context &ctx);

}  // namespace plat
