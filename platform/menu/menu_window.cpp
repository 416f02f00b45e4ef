// The window of an open popup menu: how it looks and what a tap or a key
// does to it. The tracking call waits for `done`.

#include "menu_private.h"
#include "popup/canvas.h"

namespace plat {

namespace {

// Null unless `window` is the menu being tracked, which holds from its WM_CREATE to its
// WM_NCDESTROY.
MenuRun *run_of(Context &ctx, HWND window) {
    Popups *p = find_popups(ctx);
    return (p && p->menu_window == window) ? p->menu : nullptr;
}

// -1 also covers an item that cannot be selected, so callers may treat any result from 0 up as a
// valid choice.
int item_at(const MenuRun &run, Point p) {
    if (!Rect::of({0, 0}, run.layout.size).contains(p)) return -1;
    for (size_t i = 0; i < run.items.size(); ++i)
        if (run.layout.items[i].contains(p)) return selectable(run.items[i]) ? static_cast<int>(i) : -1;
    return -1;
}

// The next item from `from` in `step` (+1 or -1), going round: the keys
// pass over separators only, and stop on a grayed item as on the desktop.
int next_item(const MenuRun &run, int from, int step) {
    const int n = static_cast<int>(run.items.size());
    int at = from;
    for (int tries = 0; tries < n; ++tries) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        if (!run.items[static_cast<size_t>(at)].separator()) return at;
    }
    return -1;
}

// -1 on the up arrow, +1 on the down arrow, 0 elsewhere.
int arrow_at(const MenuRun &run, Point p) {
    if (run.layout.up.contains(p)) return -1;
    if (run.layout.down.contains(p)) return +1;
    return 0;
}

void highlight(HWND window, MenuRun &run, int index, bool by_pointer) {
    if (run.highlighted == index) return;
    run.highlighted = index;
    InvalidateRect(window, nullptr, FALSE);
    if (index < 0 || !run.owner) return;
    const MenuItem &item = run.items[static_cast<size_t>(index)];
    const UINT flags =
        MF_HILITE | (by_pointer ? MF_MOUSESELECT : 0) | (item.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP));
    SendMessageW(run.owner, WM_MENUSELECT, MAKEWPARAM(item.id, flags), reinterpret_cast<LPARAM>(run.menu));
}

// One item a tap; nothing is highlighted while the menu scrolls.
void scroll(HWND window, MenuRun &run, int step) {
    highlight(window, run, -1, true);
    if (scroll_menu(run.layout, run.layout.first + step)) InvalidateRect(window, nullptr, FALSE);
}

// A key that moves the highlight brings its item into view.
void highlight_by_key(HWND window, MenuRun &run, int index) {
    highlight(window, run, index, false);
    if (scroll_into_view(run.layout, index)) InvalidateRect(window, nullptr, FALSE);
}

void draw_arrow(Canvas &c, const Rect &strip, bool up, bool enabled) {
    const Pixel ink = enabled ? look::kText : look::kGrayText;
    const int cx = (strip.left + strip.right) / 2, cy = (strip.top + strip.bottom) / 2;
    // Four rows, 1, 3, 5 and 7 pixels wide, make the triangle. The up arrow starts with its tip at
    // cy - 2, the down arrow with its tip at cy + 1 and works upwards.
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 1 - row;
        c.fill({cx - row, y, cx + row + 1, y + 1}, ink);
    }
}

// A grayed item closes the menu as a choice of nothing.
void finish(MenuRun &run, int index) {
    const bool chosen = index >= 0 && selectable(run.items[static_cast<size_t>(index)]);
    run.chosen = chosen ? run.items[static_cast<size_t>(index)].id : 0;
    run.done = true;
}

void draw(Canvas &c, const MenuRun &run, PopupText &face) {
    const MenuLayout &l = run.layout;
    const Rect all = Rect::of({0, 0}, l.size);
    c.fill(all, look::kFace);
    c.frame(all, look::kFrame);
    for (size_t i = 0; i < run.items.size(); ++i) {
        const MenuItem &item = run.items[i];
        const Rect r = l.items[i];
        if (r.empty()) continue;  // scrolled out of view
        if (item.separator()) {
            const int y = r.top + r.height() / 2;
            c.fill({r.left + 3, y, r.right - 3, y + 1}, look::kSeparator);
            continue;
        }
        Pixel ink = selectable(item) ? look::kText : look::kGrayText;
        // The band goes down before the text, which would otherwise be covered.
        if (static_cast<int>(i) == run.highlighted) {
            c.fill({r.left + 1, r.top, r.right - 1, r.bottom}, look::kHighlight);
            ink = look::kHighlightText;
        }
        const Rect box{l.text_left, r.top, r.right - 2, r.bottom};
        // Centres the line in its row: a height of 20 and a line height of 14 leave 3 pixels
        // above.
        c.text(face, {l.text_left, r.top + (r.height() - l.line_height) / 2}, box, item.text, ink);
    }
    if (!l.up.empty()) {
        draw_arrow(c, l.up, true, can_scroll(l, -1));
        draw_arrow(c, l.down, false, can_scroll(l, +1));
    }
}

}  // namespace

LRESULT CALLBACK menu_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Context &ctx = Context::current();
    switch (message) {
    case WM_CREATE: {
        Popups *p = popups(ctx);
        if (!p) return -1;
        p->menu_window = window;
        p->menu = static_cast<MenuRun *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        return 0;
    }
    case WM_NCDESTROY:
        if (Popups *p = find_popups(ctx); p && p->menu_window == window) {
            p->menu->done = true;
            p->menu = nullptr;
            p->menu_window = nullptr;
        }
        return 0;
    }

    MenuRun *run = run_of(ctx, window);
    if (!run) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PopupText &face = find_popups(ctx)->text;
        paint_window(window, [&](Canvas &c) { draw(c, *run, face); });
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (const int step = arrow_at(*run, message_point(lParam))) {
            scroll(window, *run, step);
            return 0;
        }
        run->pressed = true;
        highlight(window, *run, item_at(*run, message_point(lParam)), true);
        return 0;
    case WM_MOUSEMOVE: highlight(window, *run, item_at(*run, message_point(lParam)), true); return 0;
    case WM_LBUTTONUP:
        // A tap on an arrow only scrolls; the up of the tap that opened the
        // menu, if it opened on a down, is not a choice.
        if (arrow_at(*run, message_point(lParam))) {
            run->pressed = false;
            return 0;
        }
        if (run->pressed) finish(*run, item_at(*run, message_point(lParam)));
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_DOWN: highlight_by_key(window, *run, next_item(*run, run->highlighted, +1)); break;
        case VK_UP: highlight_by_key(window, *run, next_item(*run, run->highlighted, -1)); break;
        case VK_RETURN: finish(*run, run->highlighted); break;
        case VK_ESCAPE: finish(*run, -1); break;
        }
        return 0;
    case WM_CLOSE: finish(*run, -1); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat
