// Popup menus as data, behind HMENU handles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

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

class MenuTable {
public:
    HMENU add();
    bool remove(HMENU handle);
    Menu *find(HMENU handle);
    int live() const;

private:
    struct Slot {
        std::unique_ptr<Menu> menu;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
};

}  // namespace plat
