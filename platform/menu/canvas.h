// Drawing a popup of the layer straight into its window's pixels, in window
// coordinates, clipped to what the paint may touch.
#pragma once

#include <functional>
#include <string_view>

#include <windows.h>

#include "core/geometry.h"
#include "gdi/surface.h"
#include "text/font.h"

namespace plat {

class Canvas {
public:
    Canvas(Surface &surface, Point origin, const Rect &clip) : surface_(surface), origin_(origin), clip_(clip) {}

    void fill(const Rect &area, Pixel colour);
    void frame(const Rect &area, Pixel colour);
    void bevel(const Rect &area, Pixel light, Pixel dark);
    // One line with its line box's top-left at `at`, clipped to `box` too.
    int text(Font &font, Point at, const Rect &box, std::u16string_view line, Pixel colour);
    // Lays `colour` over one pixel with `coverage` out of 255.
    void blend(Point at, Pixel colour, int coverage);

private:
    Surface &surface_;
    Point origin_;  // where window (0, 0) lies on the surface
    Rect clip_;     // surface coordinates
};

// One WM_PAINT of a window of ours: BeginPaint, `draw`, EndPaint.
void paint_window(HWND window, const std::function<void(Canvas &)> &draw);

}  // namespace plat
