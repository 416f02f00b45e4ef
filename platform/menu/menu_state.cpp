#include "menu/menu_state.h"

#include "menu_private.h"
#include "user/window_table.h"

namespace plat {

std::optional<MenuView> open_menu(Context &ctx) {
    Popups *p = find_popups(ctx);
    if (!p || !p->menu) return std::nullopt;
    const Window *w = shown_popup(ctx, p->menu_window);
    if (!w) return std::nullopt;
    const MenuRun &run = *p->menu;
    MenuView view;
    view.window = p->menu_window;
    view.rect = w->rect;
    view.highlighted = run.highlighted;
    if (!run.layout.up.empty()) {
        view.up = run.layout.up.translated(w->rect.left, w->rect.top);
        view.down = run.layout.down.translated(w->rect.left, w->rect.top);
    }
    for (size_t i = 0; i < run.items.size(); ++i) {
        const MenuItem &item = run.items[i];
        view.items.push_back(
            {item.separator() ? std::u16string() : item.text, item.id, item.separator(), (item.flags & MF_GRAYED) != 0,
             run.layout.items[i].empty() ? Rect{} : run.layout.items[i].translated(w->rect.left, w->rect.top)});
    }
    return view;
}

}  // namespace plat
