// What the popup menu and the message box share inside the layer: their
// window class names, the look, the per-program registry of open popups and
// the modal loop.
#pragma once

#include <utility>
#include <vector>

#include <windows.h>

#include "core/context.h"
#include "core/geometry.h"
#include "popup/canvas.h"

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

// Each kind's own record of an open popup; only its part knows what it holds.
struct MenuRun;
struct BoxRun;
struct Window;

struct Popups {
    PopupText text{kTextPixels};
    // Each part hands its window procedure over before its first window:
    // both class names are the layer's from the first popup on.
    WNDPROC menu_proc = nullptr;
    WNDPROC box_proc = nullptr;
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

// A popup's window while it shows, else null.
const Window *shown_popup(Context &ctx, HWND handle);

// Pumps the thread's queue until `done` or the window is gone, keeping the
// window above the others. Each time the queue runs dry, the owner (if any)
// gets WM_ENTERIDLE with `idle_kind` and the window. A quit is posted
// again for the loop outside, once the popup is done or, when
// `quit_closes`, at once, ending it early; returns false then.
bool run_modal(HWND window, const bool &done, bool topmost, HWND owner, WPARAM idle_kind, bool quit_closes);

// Signed client coordinates of a mouse message.
inline Point message_point(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace plat
