// Building and freeing menus; showing them is the tracker's work.

#include <windows.h>

#include "core/context.h"
#include "menu/menu_table.h"
#include "menu_private.h"
#include "popup/popups.h"

using namespace plat;

HMENU WINAPI CreatePopupMenu(void) { return Context::current().menus().add(Menu{}); }

// Bitmaps and owner-drawn items are refused: the layer draws neither. A
// submenu is taken as given, as the desktop takes it, and goes with the
// menu it is in.
BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    Menu *m = Context::current().menus().find(hMenu);
    if (!m || (uFlags & (MF_BITMAP | MF_OWNERDRAW))) return FALSE;
    MenuItem item;
    item.flags = uFlags;
    item.id = uIDNewItem;
    if (!(uFlags & MF_SEPARATOR) && lpNewItem) item.text = lpNewItem;
    m->items.push_back(std::move(item));
    return TRUE;
}

// Its submenus go with it; one that is in it twice, or in itself, goes
// once, and one that is no menu is passed over.
BOOL WINAPI DestroyMenu(HMENU hMenu) {
    MenuTable &menus = Context::current().menus();
    const Menu *m = menus.find(hMenu);
    if (!m) return FALSE;
    // Open, it closes at once.
    if (Popups *p = find_popups(Context::current()); p && p->menu && p->menu->menu == hMenu) {
        p->menu->menu_gone = true;
        p->menu->chosen = 0;
        p->menu->done = true;
    }
    const std::vector<MenuItem> items = m->items;
    menus.remove(hMenu);
    for (const MenuItem &item : items)
        if (item.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(item.id));
    return TRUE;
}
