// Building and freeing menus; showing them is the tracker's work.

#include <windows.h>

#include "core/context.h"
#include "menu/menu_table.h"

using namespace plat;

HMENU WINAPI CreatePopupMenu(void) { return Context::current().menus().add(Menu{}); }

// An unknown handle gives FALSE. The text is copied, so the caller may reuse its buffer; a
// separator or a null pointer leaves it empty. Flags are kept whole, since selectable() later
// tests them for MF_GRAYED.
BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    Menu *m = Context::current().menus().find(hMenu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = uFlags;
    item.id = uIDNewItem;
    if (!(uFlags & MF_SEPARATOR) && lpNewItem) item.text = lpNewItem;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL WINAPI DestroyMenu(HMENU hMenu) { return Context::current().menus().remove(hMenu) ? TRUE : FALSE; }
