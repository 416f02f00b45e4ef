// Popup menus as data, behind HMENU handles.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "core/handle_table.h"

namespace plat {

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
};

struct Menu {
    std::vector<MenuItem> items;
};

// A class, not an alias, so that the context can name it ahead.
class MenuTable : public HandleTable<Menu, HMENU, HandleSpace::Menu> {};

}  // namespace plat
