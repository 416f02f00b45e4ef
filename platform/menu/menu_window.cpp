// The window of an open popup menu: how it looks and what a tap or a key
// does to it. The tracking call waits for `done`.

#include "canvas.h"
#include "menu_private.h"

namespace plat {

namespace {

MenuRun *run_of(Context &ctx, HWND window) {
    Popups *p = find_popups(ctx);
    return (p && p->menu_window == window) ? p->menu : nullptr;
}

int item_at(const MenuRun &run, Point p) {
    if (!Rect::of({0, 0}, run.layout.size).contains(p)) return -1;
    for (size_t i = 0; i < run.items.size(); ++i)
        if (run.layout.items[i].contains(p)) return selectable(run.items[i]) ? static_cast<int>(i) : -1;
    return -1;
}

// The next selectable item from `from` in `step` (+1 or -1), going round.
int next_selectable(const MenuRun &run, int from, int step) {
    const int n = static_cast<int>(run.items.size());
    int at = from;
    for (int tries = 0; tries < n; ++tries) {
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        if (selectable(run.items[static_cast<size_t>(at)])) return at;
    }
    return -1;
}

void highlight(HWND window, MenuRun &run, int index, bool by_pointer) {
    if (run.highlighted == index) return;
    run.highlighted = index;
    InvalidateRect(window, nullptr, FALSE);
    if (index < 0 || !run.owner) return;
    const UINT flags = MF_HILITE | (by_pointer ? MF_MOUSESELECT : 0);
    SendMessageW(run.owner, WM_MENUSELECT, MAKEWPARAM(run.items[static_cast<size_t>(index)].id, flags),
                 reinterpret_cast<LPARAM>(run.menu));
}

void finish(MenuRun &run, int index) {
    run.chosen = index >= 0 ? run.items[static_cast<size_t>(index)].id : 0;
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
        if (item.separator()) {
            const int y = r.top + r.height() / 2;
            c.fill({r.left + 3, y, r.right - 3, y + 1}, look::kSeparator);
            continue;
        }
        Pixel ink = selectable(item) ? look::kText : look::kGrayText;
        if (static_cast<int>(i) == run.highlighted) {
            c.fill({r.left + 1, r.top, r.right - 1, r.bottom}, look::kHighlight);
            ink = look::kHighlightText;
        }
        const Rect box{l.text_left, r.top, r.right - 2, r.bottom};
        c.text(face, {l.text_left, r.top + (r.height() - l.line_height) / 2}, box, item.text, ink);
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
        run->pressed = true;
        highlight(window, *run, item_at(*run, message_point(lParam)), true);
        return 0;
    case WM_MOUSEMOVE: highlight(window, *run, item_at(*run, message_point(lParam)), true); return 0;
    case WM_LBUTTONUP:
        // The up of the tap that opened the menu, if it opened on a down, is not a choice.
        if (run->pressed) finish(*run, item_at(*run, message_point(lParam)));
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_DOWN: highlight(window, *run, next_selectable(*run, run->highlighted, +1), false); break;
        case VK_UP: highlight(window, *run, next_selectable(*run, run->highlighted, -1), false); break;
        case VK_RETURN: finish(*run, run->highlighted); break;
        case VK_ESCAPE: finish(*run, -1); break;
        }
        return 0;
    case WM_CLOSE:
        finish(*run, -1);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat
