// TrackPopupMenuEx: the menu in a top-most window of the layer, with the
// pointer grabbed, until a tap, Enter or Escape decides. A bad menu, no
// owner, or a second menu while one is open, fails at once; a menu still
// empty once the owner heard it open fails then. The owner hears of the loop
// as on the desktop: WM_ENTERMENULOOP, WM_SETCURSOR, WM_INITMENU and
// WM_INITMENUPOPUP before the menu shows, WM_ENTERIDLE whenever the queue
// runs dry, WM_MENUSELECT for each highlight, and WM_UNINITMENUPOPUP, a
// closing WM_MENUSELECT and WM_EXITMENULOOP at the end. Without
// TPM_RETURNCMD the choice goes to the owner as WM_COMMAND and the call
// answers TRUE, chosen or not, as the device's does. TPM_NONOTIFY leaves out
// the messages of the menu's opening (up to WM_INITMENUPOPUP) and
// WM_UNINITMENUPOPUP; the highlights and the end are still told.

#include "driver/driver.h"
#include "menu_private.h"
#include "user/window_table.h"

using namespace plat;

namespace {

std::vector<std::u16string> texts_of(const std::vector<MenuItem> &items) {
    std::vector<std::u16string> out;
    out.reserve(items.size());
    for (const MenuItem &item : items) out.push_back(item.separator() ? u"-" : item.text);
    return out;
}

// The menu's window goes, and the owner hears that the loop ended. A menu
// destroyed while open has closed choosing nothing, and no more is said.
void close_menu(Context &ctx, HWND window, const MenuRun &run) {
    ctx.driver().release_pointer();
    DestroyWindow(window);
    if (!run.menu_gone) {
        if (run.notify) SendMessageW(run.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(run.menu), 0);
        SendMessageW(run.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    }
    SendMessageW(run.owner, WM_EXITMENULOOP, TRUE, 0);
    popup_closed(ctx);
    ctx.observer().menu_closed(static_cast<int>(run.chosen));
}

}  // namespace

BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS) {
    Context &ctx = Context::current();
    if (!ctx.menus().find(hMenu)) return FALSE;
    if (!hwnd || !IsWindow(hwnd)) return FALSE;
    Popups *p = popups(ctx);
    if (!p || p->menu) return FALSE;
    p->menu_proc = menu_proc;
    const bool notify = !(uFlags & TPM_NONOTIFY);

    if (notify) {
        SendMessageW(hwnd, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCAPTION, 0));
        SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, FALSE));
    }
    // The owner may fill the menu as it opens, or destroy it.
    const Menu *menu = ctx.menus().find(hMenu);
    if (!menu || menu->items.empty() || !IsWindow(hwnd)) {
        SendMessageW(hwnd, WM_EXITMENULOOP, TRUE, 0);
        if (notify) SendMessageW(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
        return FALSE;
    }

    // The menu opens on the monitor where it was asked for, and stays on it.
    const Rect monitor = ctx.driver().monitor_at({x, y});
    MenuRun run;
    run.owner = hwnd;
    run.menu = hMenu;
    run.items = menu->items;
    run.notify = notify;
    run.layout = layout_menu(run.items, p->text.font, {monitor.width(), monitor.height()});
    const Rect at = place_menu(run.layout.size, {x, y}, uFlags, monitor);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, kMenuClass, u"", WS_POPUP, at.left, at.top, at.width(), at.height(),
                                  nullptr, nullptr, ctx.module(), &run);
    if (!window) {
        SendMessageW(hwnd, WM_EXITMENULOOP, TRUE, 0);
        return FALSE;
    }
    ShowWindow(window, SW_SHOW);
    if (Window *w = ctx.windows().find(window)) ctx.driver().grab_pointer(w->native);
    ctx.observer().menu_opened(texts_of(run.items));

    // A quit posted meanwhile waits for the menu to close.
    run_modal(window, run.done, true, hwnd, MSGF_MENU, false);

    close_menu(ctx, window, run);
    if (run.menu_gone) return FALSE;
    const UINT_PTR chosen = run.chosen;

    if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && hwnd && IsWindow(hwnd)) PostMessageW(hwnd, WM_COMMAND, chosen & 0xFFFF, 0);
    return TRUE;
}
