// Drawing a popup of the layer straight into its window's pixels, in window
// coordinates, clipped to what the paint may touch. The surface may hold
// `scale` pixels per window pixel on each axis (the device's resolution):
// lines then grow to bands that wide and text is drawn with glyphs of a face
// `scale` times the size, where the layout at the window's size put them.
#pragma once

#include <functional>
#include <string_view>

#include <windows.h>

#include "core/geometry.h"
#include "core/surface.h"
#include "text/font.h"

namespace plat {

// The popups' face at their text size in window pixels, which every layout
// measures with, and at `scale` times that size for drawing on surfaces at
// the device's resolution (loaded only there).
struct PopupText {
    PopupText(int pixels, int scale) : font(pixels), glyphs(pixels * scale) {}
    Font font;
    Font glyphs;
};

class Canvas {
public:
    // `origin` and `clip` in surface pixels.
    Canvas(Surface &surface, Point origin, const Rect &clip, int scale)
        : surface_(surface), origin_(origin), clip_(clip), scale_(scale) {}

    int scale() const { return scale_; }
    void fill(const Rect &area, Pixel colour);
    void frame(const Rect &area, Pixel colour);
    void bevel(const Rect &area, Pixel light, Pixel dark);
    // One line with its line box's top-left at `at`, clipped to `box` too;
    // returns its advance in window pixels.
    int text(PopupText &face, Point at, const Rect &box, std::u16string_view line, Pixel colour);
    // Lays `colour` over one surface pixel, `at` from the window's origin,
    // with `coverage` out of 255.
    void blend(Point at, Pixel colour, int coverage);

private:
    Rect on_surface(const Rect &area) const;

    Surface &surface_;
    Point origin_;  // where window (0, 0) lies on the surface
    Rect clip_;     // surface coordinates
    int scale_;
};

// One WM_PAINT of a window of ours: BeginPaint, `draw`, EndPaint.
void paint_window(HWND window, const std::function<void(Canvas &)> &draw);

}  // namespace plat
