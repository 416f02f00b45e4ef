// What the popup menu and the message box share inside the layer: their
// window classes, the look, the per-program registry of open popups, the
// layouts and the modal loop.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "canvas.h"
#include "core/context.h"
#include "driver/driver.h"
#include "menu/menu_table.h"
#include "user/window_table.h"

namespace plat {

inline constexpr char16_t kMenuClass[] = u"#32768";
inline constexpr char16_t kBoxClass[] = u"#32770";

// One face size for every popup: the handheld's small system font.
inline constexpr int kTextPixels = 12;

namespace look {
constexpr Pixel kFace = 0xFFFFFF;
constexpr Pixel kFrame = 0x404040;
constexpr Pixel kText = 0x000000;
constexpr Pixel kGrayText = 0x909090;
constexpr Pixel kSeparator = 0xA0A0A0;
constexpr Pixel kHighlight = 0x000080;
constexpr Pixel kHighlightText = 0xFFFFFF;
constexpr Pixel kCaption = 0x000080;
constexpr Pixel kCaptionText = 0xFFFFFF;
constexpr Pixel kButtonFace = 0xE0E0E0;
constexpr Pixel kButtonLight = 0xFFFFFF;
constexpr Pixel kButtonShadow = 0x808080;
}  // namespace look

// ---- Menus -----------------------------------------------------------------

// Window coordinates: the frame is part of the window.
//
// A menu taller than the screen is as tall as the screen, with a scroll
// arrow at its top and bottom, as the device's own scrolling menus: a tap
// on an arrow moves the menu one item (an arrow is gray when there is no
// further to go), and an item that would be cut by an arrow is not drawn.
struct MenuLayout {
    Size size;
    std::vector<Rect> items;    // one per item, full width inside the frame; empty when out of view
    std::vector<Rect> content;  // the same with the whole menu in view
    Rect up, down;              // the scroll arrows; empty when the menu fits
    int first = 0;              // the first item in view
    int text_left = 0;          // where item texts start
    int line_height = 0;
};

MenuLayout layout_menu(const std::vector<MenuItem> &items, Font &font, Size screen);
// Whether the menu can move by `step` items (-1 up, +1 down).
bool can_scroll(const MenuLayout &l, int step);
// Puts item `first` at the top of the view, or as near as the menu goes;
// false when nothing moved.
bool scroll_menu(MenuLayout &l, int first);
// Scrolls as little as needed to bring `index` into view.
bool scroll_into_view(MenuLayout &l, int index);
// Where a menu of `size` opens for a point and TPM_ alignment flags: the
// aligned rect, then shifted to lie on the monitor as far as it fits.
Rect place_menu(Size size, Point at, UINT flags, const Rect &monitor);

// One tracked menu; it lives on TrackPopupMenuEx's stack.
struct MenuRun {
    HWND owner = nullptr;  // told of the loop, the highlight and the end
    HMENU menu = nullptr;
    std::vector<MenuItem> items;  // a copy: the program may change its menu meanwhile
    MenuLayout layout;
    int highlighted = -1;
    bool pressed = false;  // a button went down while open: only then does an up choose
    bool done = false;
    UINT_PTR chosen = 0;
};

bool selectable(const MenuItem &item);
LRESULT CALLBACK menu_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Message boxes ---------------------------------------------------------

struct BoxLayout {
    Size size;
    Rect caption;  // the bar
    Rect icon;     // empty without one
    Rect text;     // where the lines go; they are clipped to it
    Rect button;
    std::vector<std::u16string> lines;
    int line_height = 0;
};

BoxLayout layout_box(std::u16string_view caption, std::u16string_view text, bool icon, Font &font, Size screen);

struct BoxRun {
    std::u16string caption;
    std::u16string text;
    bool icon = false;
    BoxLayout layout;
    bool pressed = false;  // the button went down and the pointer is on it
    bool done = false;
};

LRESULT CALLBACK box_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- The popups of one program ---------------------------------------------

struct Popups {
    explicit Popups(int scale) : text(kTextPixels, scale) {}
    PopupText text;
    HWND menu_window = nullptr;
    MenuRun *menu = nullptr;
    std::vector<std::pair<HWND, BoxRun *>> boxes;  // outermost first
};

// Registers the two window classes in the calling program on first use; null
// (after a message) when the program took one of their names for itself.
Popups *popups(Context &ctx);
// Only looks: for callers that may not be on the program's thread.
Popups *find_popups(Context &ctx);
// After a menu or box has closed: with none left open, the font goes, so a
// program whose menu was opened once does not keep its text for ever.
void popup_closed(Context &ctx);

// Pumps the thread's queue until `done` or the window is gone, keeping the
// window above the others. Each time the queue runs dry, the owner (if any)
// gets WM_ENTERIDLE with `idle_kind` and the window. A quit ends it early
// and is posted again for the loop outside; returns false then.
bool run_modal(HWND window, const bool &done, bool topmost, HWND owner, WPARAM idle_kind);

// Signed client coordinates of a mouse message.
inline Point message_point(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace plat
