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
    Rect caption;               // the bar
    Rect icon;                  // empty without one
    Rect text;                  // where the lines go; they are clipped to it
    std::vector<Rect> buttons;  // in a row, left to right
    std::vector<std::u16string> lines;
    int line_height = 0;
};

BoxLayout layout_box(std::u16string_view caption, std::u16string_view text, bool icon,
                     const std::vector<std::u16string> &buttons, Font &font, Size screen);

struct BoxButton {
    int id;  // what the box answers when it is pressed: IDOK, IDYES, ...
    std::u16string label;
};

struct BoxRun {
    std::u16string caption;
    std::u16string text;
    bool icon = false;
    std::vector<BoxButton> buttons;
    int default_button = 0;  // Enter's, and Space's
    int escape_answer = 0;   // Escape's and a close's; 0 when they do nothing
    BoxLayout layout;
    int pressed = -1;  // the button that went down while the pointer is on it
    bool done = false;
    int answer = 0;
};

// Ends the box with `answer`.
inline void answer_box(BoxRun &run, int answer) {
    run.answer = answer;
    run.done = true;
}

LRESULT CALLBACK box_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
