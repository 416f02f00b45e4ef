#include "menu/canvas.h"

#include <algorithm>

#include "core/context.h"
#include "gdi/dc.h"
#include "gdi/raster.h"

namespace plat {

void Canvas::fill(const Rect &area, Pixel colour) {
    fill_rect(surface_, area.translated(origin_.x, origin_.y), clip_, colour, R2_COPYPEN);
}

void Canvas::frame(const Rect &area, Pixel colour) {
    frame_rect(surface_, area.translated(origin_.x, origin_.y), clip_, colour, R2_COPYPEN);
}

int Canvas::text(Font &font, Point at, const Rect &box, std::u16string_view line, Pixel colour) {
    const Rect clip = box.translated(origin_.x, origin_.y).intersected(clip_);
    if (clip.empty()) return font.measure(line);
    return font.draw(surface_, {at.x + origin_.x, at.y + origin_.y}, clip, line, colour);
}

void Canvas::blend(Point at, Pixel colour, int coverage) {
    const Point p{at.x + origin_.x, at.y + origin_.y};
    if (!clip_.intersected(surface_.bounds()).contains(p) || coverage <= 0) return;
    const int a = std::min(coverage, 255);
    Pixel &dst = surface_.at(p.x, p.y);
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int s = static_cast<int>((colour >> shift) & 0xFF);
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        out |= static_cast<Pixel>((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    dst = out;
}

void paint_window(HWND window, const std::function<void(Canvas &)> &draw) {
    Context &ctx = Context::current();
    PAINTSTRUCT ps;
    if (!BeginPaint(window, &ps)) return;
    if (DeviceContext *dc = ctx.gdi().dc(ps.hdc)) {
        if (auto target = draw_target(ctx, *dc)) {
            Canvas canvas(*target->surface, target->origin, target->clip);
            draw(canvas);
            touched(*target, target->clip);
        }
    }
    EndPaint(window, &ps);
}

}  // namespace plat
