/*
 * Takes a snapshot of the menu or message box now on screen. Both functions start from
 * find_popups, pass over windows that are not visible, and shift the layout's window-relative
 * rectangles by the window's top-left corner.
 */
#include "menu/menu_state.h"

#include "menu_private.h"

namespace plat {

namespace {

// A popup's window exists before ShowWindow is called on it, so a hidden one counts as not open.
const Window *shown(Context &ctx, HWND handle) {
    const Window *w = ctx.windows().find(handle);
    return (w && w->visible) ? w : nullptr;
}

}  // namespace

std::optional<MenuView> open_menu(Context &ctx) {
    Popups *p = find_popups(ctx);
    if (!p || !p->menu) return std::nullopt;
    const Window *w = shown(ctx, p->menu_window);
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
    // Items scrolled out of view stay in the list with an empty rectangle, so view.highlighted
    // still indexes it correctly.
    for (size_t i = 0; i < run.items.size(); ++i) {
        const MenuItem &item = run.items[i];
        view.items.push_back(
            {item.separator() ? std::u16string() : item.text, item.id, item.separator(), (item.flags & MF_GRAYED) != 0,
             run.layout.items[i].empty() ? Rect{} : run.layout.items[i].translated(w->rect.left, w->rect.top)});
    }
    return view;
}

std::optional<BoxView> open_box(Context &ctx) {
    Popups *p = find_popups(ctx);
    if (!p) return std::nullopt;
    // Boxes nest, so walking from the back finds the innermost visible one.
    for (auto it = p->boxes.rbegin(); it != p->boxes.rend(); ++it) {
        const Window *w = shown(ctx, it->first);
        if (!w) continue;
        const BoxRun &run = *it->second;
        return BoxView{it->first, run.caption, run.text, w->rect,
                       run.layout.button.translated(w->rect.left, w->rect.top)};
    }
    return std::nullopt;
}

}  // namespace plat
