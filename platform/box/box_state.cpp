/*
 * Searches the open boxes from the newest back and copies the first one shown into a view.
 */
#include "box/box_state.h"

#include "box_private.h"
#include "user/window_table.h"

namespace plat {

std::optional<BoxView> open_box(Context &ctx) {
    Popups *p = find_popups(ctx);
    if (!p) return std::nullopt;
    for (auto it = p->boxes.rbegin(); it != p->boxes.rend(); ++it) {
        const Window *w = shown_popup(ctx, it->first);
        if (!w) continue;
        const BoxRun &run = *it->second;
        BoxView view{it->first, run.caption, run.text, w->rect, {}};
        // Layout rects count from the window's corner: left 11 in a window at 100 becomes 111.
        for (const Rect &b : run.layout.buttons) view.buttons.push_back(b.translated(w->rect.left, w->rect.top));
        return view;
    }
    return std::nullopt;
}

}  // namespace plat
