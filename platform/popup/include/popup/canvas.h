// Drawing a popup of the layer straight into its window's pixels, in window
// coordinates, clipped to what the paint may touch. The surface may hold
// more pixels than the window, at a whole or a fractional scale (the
// device's resolution): every edge lands on a whole device pixel, lines are
// bands of a whole number of them, and text is drawn with glyphs of a face
// the scale times the size, where the layout at the window's size put them.
#pragma once

#include <functional>
#include <string_view>

#include <windows.h>

#include "core/device_scale.h"
#include "core/geometry.h"
#include "core/surface.h"
#include "text/font.h"

namespace plat {

// The popups' face at their text size in window pixels, which every layout
// measures with, and at that size times a scale for drawing on surfaces at
// the device's resolution (loaded only there).
class PopupText {
public:
    explicit PopupText(int pixels) : font(pixels), glyphs_(pixels) {}
    // The face for drawing at `scale`, made anew when the scale changed
    // since the last popup.
    Font &glyphs(DeviceScale scale);
    void release();

    Font font;

private:
    Font glyphs_;
};

class Canvas {
public:
    // `origin`: where window (0, 0) lies, in window pixels of the surface;
    // `clip` in surface pixels.
    Canvas(Surface &surface, Point origin, const Rect &clip, DeviceScale scale)
        : surface_(surface), origin_(origin), clip_(clip), scale_(scale) {}

    // The surface pixels of an area in window pixels.
    Rect on_surface(const Rect &area) const;
    void fill(const Rect &area, Pixel colour);
    void frame(const Rect &area, Pixel colour);
    void bevel(const Rect &area, Pixel light, Pixel dark);
    // One line with its line box's top-left at `at`, clipped to `box` too;
    // returns its advance in window pixels.
    int text(PopupText &face, Point at, const Rect &box, std::u16string_view line, Pixel colour);
    // Lays `colour` over one surface pixel with `coverage` out of 255.
    void blend(Point at, Pixel colour, int coverage);

private:
    int x_on_surface(long long x) const;
    int y_on_surface(long long y) const;

    Surface &surface_;
    Point origin_;
    Rect clip_;
    DeviceScale scale_;
};

// One WM_PAINT of a window of ours: BeginPaint, `draw`, EndPaint.
void paint_window(HWND window, const std::function<void(Canvas &)> &draw);

}  // namespace plat
