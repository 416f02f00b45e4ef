/*
 * Draws popups laid out in window pixels onto a surface that may hold several pixels for each of
 * them. paint_window opens the paint, multiplies origin and clip by the scale and hands a Canvas
 * to the callback; fill, frame, bevel and text then map their rectangles through on_surface and
 * stay inside clip_. blend differs: its points are already in surface pixels.
 */
#include "canvas.h"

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
    // At scale 2 a 20 by 20 `outer` gives a ring of 20 and one of 18 inside it.
    for (int i = 0; i < n; ++i) draw(Rect{outer.left + i, outer.top + i, outer.right - i, outer.bottom - i});
}

}  // namespace

Rect Canvas::on_surface(const Rect &area) const {
    // Scale first, then offset, as the origin is already in surface pixels: at scale 2 and origin
    // 10, 5 becomes 20.
    const auto at = [this](int v, int offset) { return clamp_int(static_cast<long long>(v) * scale_ + offset); };
    return {at(area.left, origin_.x), at(area.top, origin_.y), at(area.right, origin_.x), at(area.bottom, origin_.y)};
}

void Canvas::fill(const Rect &area, Pixel colour) {
    fill_rect(surface_, on_surface(area), clip_, colour, Rop2::CopyPen);
}

void Canvas::frame(const Rect &area, Pixel colour) {
    each_ring(on_surface(area), scale_, [&](const Rect &r) { frame_rect(surface_, r, clip_, colour, Rop2::CopyPen); });
}

void Canvas::bevel(const Rect &area, Pixel light, Pixel dark) {
    each_ring(on_surface(area), scale_, [&](const Rect &r) { plat::bevel(surface_, r, clip_, light, dark); });
}

int Canvas::text(PopupText &face, Point at, const Rect &box, std::u16string_view line, Pixel colour) {
    Font &font = face.font;
    const Rect clip = on_surface(box).intersected(clip_);
    // With nothing to draw, the caller still gets the line's width.
    if (clip.empty() || !font.available()) return font.measure(line);
    if (scale_ == 1) return font.draw(surface_, {at.x + origin_.x, at.y + origin_.y}, clip, line, colour);

    // Glyph by glyph: each big one centred on where the layout's face puts
    // its glyph, times the scale, so the line keeps the width it was given.
    Font &big = face.glyphs;
    const long long n = scale_;
    const int top = clamp_int((static_cast<long long>(at.y) + font.ascent()) * n - big.ascent() + origin_.y);
    long long pen = at.x;
    for (size_t i = 0; i < line.size();) {
        const size_t start = i;
        // Moves `i` past a whole code point, so a surrogate pair is measured and drawn as one
        // glyph.
        next_code_point(line, i);
        const std::u16string_view glyph = line.substr(start, i - start);
        const int advance = font.measure(glyph);
        // At scale 2, pen 10, advance 7 and a big glyph 12 wide: 20 + (14 - 12) / 2 = 21, plus the
        // origin.
        const long long left = pen * n + (advance * n - big.measure(glyph)) / 2 + origin_.x;
        big.draw(surface_, {clamp_int(left), top}, clip, glyph, colour);
        pen += advance;
    }
    return clamp_int(pen - at.x);
}

void Canvas::blend(Point at, Pixel colour, int coverage) {
    const Point p{at.x + origin_.x, at.y + origin_.y};
    // The pixel is written directly below, so the point must lie on the surface as well as in the
    // clip.
    if (!clip_.intersected(surface_.bounds()).contains(p) || coverage <= 0) return;
    Pixel &dst = surface_.at(p.x, p.y);
    dst = plat::blend(dst, colour, static_cast<unsigned>(coverage));
}

void paint_window(HWND window, const std::function<void(Canvas &)> &draw) {
    PAINTSTRUCT ps;
    if (!BeginPaint(window, &ps)) return;
    if (std::optional<WindowPixels> target = window_pixels(ps.hdc)) {
        // The context speaks window pixels; the popup's surface may hold more.
        const int n = target->scale;
        const Rect &c = target->clip;
        target->origin = {target->origin.x * n, target->origin.y * n};
        target->clip = {c.left * n, c.top * n, c.right * n, c.bottom * n};
        Canvas canvas(*target->pixels, target->origin, target->clip, n);
        draw(canvas);
        touched(*target, target->clip);
    }
    // Pairs with BeginPaint even when there were no pixels to draw on.
    EndPaint(window, &ps);
}

}  // namespace plat
