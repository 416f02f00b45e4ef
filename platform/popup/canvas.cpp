/*
 * Turns drawing given in window pixels into pixels on a surface that may be finer. paint_window
 * opens the paint, scales the clip and lends a Canvas to the callback; fills, frames and bevels
 * then add the origin, scale the edges and draw inside that clip. Text is laid out with the
 * window-size face and, on a scaled surface, drawn with a second face that PopupText keeps for the
 * current scale.
 */
#include "popup/canvas.h"

#include <climits>

#include "crt/wstr.h"
#include "gdi/drawable.h"
#include "gdi/raster.h"

namespace plat {

namespace {

int clamp_int(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// The `n` rings of surface pixels that a ring one window pixel wide, just
// inside `outer`, is made of.
template <typename Draw>
void each_ring(const Rect &outer, int n, Draw draw) {
    for (int i = 0; i < n; ++i) draw(Rect{outer.left + i, outer.top + i, outer.right - i, outer.bottom - i});
}

}  // namespace

Font &PopupText::glyphs(DeviceScale scale) {
    const int wanted = scale.device(font.pixel_size());
    // The face is rebuilt only when its pixel size changes, so scales that give the same size
    // share it.
    if (wanted != glyphs_.pixel_size()) glyphs_ = Font(wanted);
    return glyphs_;
}

void PopupText::release() {
    font.release();
    glyphs_.release();
}

int Canvas::x_on_surface(long long x) const { return scale_.device(clamp_int(x + origin_.x)); }
int Canvas::y_on_surface(long long y) const { return scale_.device(clamp_int(y + origin_.y)); }

// Edges are converted one by one, never a width, so two areas that share an edge in window pixels
// meet on the surface without gap or overlap.
Rect Canvas::on_surface(const Rect &area) const {
    return {x_on_surface(area.left), y_on_surface(area.top), x_on_surface(area.right), y_on_surface(area.bottom)};
}

void Canvas::fill(const Rect &area, Pixel colour) {
    fill_rect(surface_, on_surface(area), clip_, colour, Rop2::CopyPen);
}

void Canvas::frame(const Rect &area, Pixel colour) {
    each_ring(on_surface(area), scale_.line(),
              [&](const Rect &r) { frame_rect(surface_, r, clip_, colour, Rop2::CopyPen); });
}

void Canvas::bevel(const Rect &area, Pixel light, Pixel dark) {
    each_ring(on_surface(area), scale_.line(), [&](const Rect &r) { plat::bevel(surface_, r, clip_, light, dark); });
}

int Canvas::text(PopupText &face, Point at, const Rect &box, std::u16string_view line, Pixel colour) {
    Font &font = face.font;
    const Rect clip = on_surface(box).intersected(clip_);
    // With nothing to draw, the caller still gets the advance.
    if (clip.empty() || !font.available()) return font.measure(line);
    if (scale_ == DeviceScale{}) return font.draw(surface_, {at.x + origin_.x, at.y + origin_.y}, clip, line, colour);

    // Glyph by glyph: each big one on the device pixel the layout's baseline
    // lands on, centred on the device pixels its glyph's advance covers, so
    // the line keeps the width it was given.
    Font &big = face.glyphs(scale_);
    // Baselines are matched rather than tops, since the two faces' ascents need not be in the
    // exact ratio of the scale.
    const int top =
        clamp_int(static_cast<long long>(y_on_surface(static_cast<long long>(at.y) + font.ascent())) - big.ascent());
    long long pen = at.x;
    for (size_t i = 0; i < line.size();) {
        const size_t start = i;
        next_code_point(line, i);
        const std::u16string_view glyph = line.substr(start, i - start);
        const int advance = font.measure(glyph);
        const long long left = x_on_surface(pen), right = x_on_surface(pen + advance);
        // At scale 1.5 and origin 0, a pen at 10 with advance 6 covers 15 to 24; a big glyph 7
        // wide starts at 15 + (9 - 7) / 2 = 16.
        big.draw(surface_, {clamp_int(left + (right - left - big.measure(glyph)) / 2), top}, clip, glyph, colour);
        pen += advance;
    }
    return clamp_int(pen - at.x);
}

// Unlike the other calls, `at` is already in surface pixels: neither origin nor scale is applied.
void Canvas::blend(Point at, Pixel colour, int coverage) {
    if (!clip_.intersected(surface_.bounds()).contains(at) || coverage <= 0) return;
    Pixel &dst = surface_.at(at.x, at.y);
    dst = plat::blend(dst, colour, static_cast<unsigned>(coverage));
}

void paint_window(HWND window, const std::function<void(Canvas &)> &draw) {
    PAINTSTRUCT ps;
    if (!BeginPaint(window, &ps)) return;
    if (std::optional<WindowPixels> target = window_pixels(ps.hdc)) {
        // The context speaks window pixels; the popup's surface may hold more.
        target->clip = target->scale.device(target->clip);
        Canvas canvas(*target->pixels, target->origin, target->clip, target->scale);
        draw(canvas);
        touched(*target, target->clip);
    }
    EndPaint(window, &ps);
}

}  // namespace plat
