// The message box inside the layer: its layout and the record of an open
// box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "core/geometry.h"
#include "popup/popups.h"

namespace plat {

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

}  // namespace plat
