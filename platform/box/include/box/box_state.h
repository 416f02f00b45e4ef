// What a person would see of the layer's innermost open message box, for
// tests and the simulator, in screen coordinates. Safe to call while the
// program waits, from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "core/context.h"
#include "core/geometry.h"

namespace plat {

struct BoxView {
    HWND window = nullptr;
    std::u16string caption;
    std::u16string text;
    Rect rect;
    std::vector<Rect> buttons;  // every button, left to right

    // The OK button, or the first of its buttons.
    Rect ok() const { return buttons.front(); }
};

std::optional<BoxView> open_box(Context &ctx);

}  // namespace plat
