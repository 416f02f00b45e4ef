// The window of an open message box: how it looks, and the OK button, Enter
// and Escape that close it. MessageBoxW waits for `done`.

#include <algorithm>

#include "canvas.h"
#include "info_icon.h"
#include "menu_private.h"

namespace plat {

namespace {

BoxRun *run_of(Context &ctx, HWND window) {
    Popups *p = find_popups(ctx);
    if (!p) return nullptr;
    for (auto &[handle, run] : p->boxes)
        if (handle == window) return run;
    return nullptr;
}

void press(HWND window, BoxRun &run, bool pressed) {
    if (run.pressed == pressed) return;
    run.pressed = pressed;
    const Rect &b = run.layout.button;
    const RECT area{b.left, b.top, b.right, b.bottom};
    InvalidateRect(window, &area, FALSE);
}

void draw_button(Canvas &c, const Rect &b, bool pressed, PopupText &face) {
    c.fill(b, look::kButtonFace);
    c.frame(b, look::kFrame);
    const Rect inner{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    const Pixel top_left = pressed ? look::kButtonShadow : look::kButtonLight;
    const Pixel bottom_right = pressed ? look::kButtonLight : look::kButtonShadow;
    c.bevel(inner, top_left, bottom_right);
    const int sink = pressed ? 1 : 0;
    const int x = b.left + (b.width() - face.font.measure(u"OK")) / 2 + sink;
    const int y = b.top + (b.height() - face.font.line_height()) / 2 + sink;
    c.text(face, {x, y}, inner, u"OK", look::kText);
}

void draw(Canvas &c, const BoxRun &run, PopupText &face) {
    const BoxLayout &l = run.layout;
    const Rect all = Rect::of({0, 0}, l.size);
    c.fill(all, look::kFace);
    c.frame(all, look::kFrame);

    c.fill(l.caption, look::kCaption);
    const Rect caption_text{l.caption.left + 5, l.caption.top, l.caption.right - 5, l.caption.bottom};
    const int caption_y = l.caption.top + (l.caption.height() - l.line_height) / 2;
    // Twice, a pixel apart: a bold caption from the one face.
    for (int dx = 0; dx < 2; ++dx)
        c.text(face, {caption_text.left + dx, caption_y}, caption_text, run.caption, look::kCaptionText);

    if (!l.icon.empty()) draw_info_icon(c, l.icon.origin(), l.icon.width());
    int y = l.text.top;
    for (const std::u16string &line : l.lines) {
        if (y >= l.text.bottom) break;
        c.text(face, {l.text.left, y}, l.text, line, look::kText);
        y += l.line_height;
    }
    draw_button(c, l.button, run.pressed, face);
}

}  // namespace

LRESULT CALLBACK box_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Context &ctx = Context::current();
    switch (message) {
    case WM_CREATE: {
        Popups *p = popups(ctx);
        if (!p) return -1;
        p->boxes.emplace_back(window, static_cast<BoxRun *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams));
        return 0;
    }
    case WM_NCDESTROY:
        if (Popups *p = find_popups(ctx)) {
            auto it = std::find_if(p->boxes.begin(), p->boxes.end(), [&](const auto &b) { return b.first == window; });
            if (it != p->boxes.end()) {
                it->second->done = true;
                p->boxes.erase(it);
            }
        }
        return 0;
    }

    BoxRun *run = run_of(ctx, window);
    if (!run) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PopupText &face = find_popups(ctx)->text;
        paint_window(window, [&](Canvas &c) { draw(c, *run, face); });
        return 0;
    }
    case WM_LBUTTONDOWN:
        press(window, *run, run->layout.button.contains(message_point(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (run->pressed && !run->layout.button.contains(message_point(lParam))) press(window, *run, false);
        return 0;
    case WM_LBUTTONUP:
        // Down and up both on the button: a press that slid off is no press.
        if (run->pressed && run->layout.button.contains(message_point(lParam))) run->done = true;
        press(window, *run, false);
        return 0;
    case WM_KEYDOWN:
        // Enter and Escape answer at once; Space pushes the button, which
        // answers when the key comes up, as a click does.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) run->done = true;
        if (wParam == VK_SPACE) press(window, *run, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && run->pressed) run->done = true;
        return 0;
    case WM_COMMAND:
        // What the button sends, as a dialog's OK and Cancel do.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) run->done = true;
        return 0;
    case WM_CLOSE:
        run->done = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat
