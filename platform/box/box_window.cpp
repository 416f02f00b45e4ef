// The window of an open message box: how it looks, and the OK button, Enter
// and Escape that close it. MessageBoxW waits for `done`.

#include <algorithm>

#include "box_private.h"
#include "info_icon.h"
#include "popup/canvas.h"

namespace plat {

namespace {

BoxRun *run_of(Context &ctx, HWND window) {
    Popups *p = find_popups(ctx);
    if (!p) return nullptr;
    for (auto &[handle, run] : p->boxes)
        if (handle == window) return run;
    return nullptr;
}

void press(HWND window, BoxRun &run, int pressed) {
    if (run.pressed == pressed) return;
    for (const int i : {run.pressed, pressed}) {
        if (i < 0) continue;
        const Rect &b = run.layout.buttons[static_cast<size_t>(i)];
        const RECT area{b.left, b.top, b.right, b.bottom};
        InvalidateRect(window, &area, FALSE);
    }
    run.pressed = pressed;
}

int button_at(const BoxRun &run, Point p) {
    for (size_t i = 0; i < run.layout.buttons.size(); ++i)
        if (run.layout.buttons[i].contains(p)) return static_cast<int>(i);
    return -1;
}

void draw_button(Canvas &c, const Rect &b, std::u16string_view label, bool pressed, PopupText &face) {
    c.fill(b, look::kButtonFace);
    c.frame(b, look::kFrame);
    const Rect inner{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    const Pixel top_left = pressed ? look::kButtonShadow : look::kButtonLight;
    const Pixel bottom_right = pressed ? look::kButtonLight : look::kButtonShadow;
    c.bevel(inner, top_left, bottom_right);
    const int sink = pressed ? 1 : 0;
    const int x = b.left + (b.width() - face.font.measure(label)) / 2 + sink;
    const int y = b.top + (b.height() - face.font.line_height()) / 2 + sink;
    c.text(face, {x, y}, inner, label, look::kText);
}

// Whether the box has a button that answers `id`.
bool has_button(const BoxRun &run, int id) {
    for (const BoxButton &b : run.buttons)
        if (b.id == id) return true;
    return false;
}

// Escape, a close or a Cancel command: only a box that can be cancelled,
// or has only OK, closes on it.
void cancel(BoxRun &run) {
    if (run.escape_answer) answer_box(run, run.escape_answer);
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
    for (size_t i = 0; i < run.buttons.size() && i < l.buttons.size(); ++i)
        draw_button(c, l.buttons[i], run.buttons[i].label, run.pressed == static_cast<int>(i), face);
}

// Down and up both on one button press it: a press that slid off is no press.
void on_pointer(HWND window, BoxRun &run, UINT message, Point at) {
    const int button = button_at(run, at);
    if (message == WM_LBUTTONDOWN) press(window, run, button);
    if (message == WM_MOUSEMOVE && run.pressed >= 0 && button != run.pressed) press(window, run, -1);
    if (message != WM_LBUTTONUP) return;
    if (run.pressed >= 0 && button == run.pressed) answer_box(run, run.buttons[static_cast<size_t>(button)].id);
    press(window, run, -1);
}

// Enter answers with the default button at once, Escape cancels; Space
// pushes the default button, which answers when the key comes up, as a
// click does.
void on_key(HWND window, BoxRun &run, UINT message, WPARAM key) {
    if (message == WM_KEYUP) {
        if (key == VK_SPACE && run.pressed >= 0) answer_box(run, run.buttons[static_cast<size_t>(run.pressed)].id);
        return;
    }
    if (key == VK_RETURN) answer_box(run, run.buttons[static_cast<size_t>(run.default_button)].id);
    if (key == VK_ESCAPE) cancel(run);
    if (key == VK_SPACE) press(window, run, run.default_button);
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
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: on_pointer(window, *run, message, message_point(lParam)); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: on_key(window, *run, message, wParam); return 0;
    case WM_COMMAND: {
        // What a button sends, as a dialog's buttons do.
        const int id = LOWORD(wParam);
        if (has_button(*run, id)) answer_box(*run, id);
        else if (id == IDCANCEL) cancel(*run);
        return 0;
    }
    case WM_CLOSE: cancel(*run); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat
