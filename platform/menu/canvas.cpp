#include "menu/canvas.h"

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

void Canvas::bevel(const Rect &area, Pixel light, Pixel dark) {
    plat::bevel(surface_, area.translated(origin_.x, origin_.y), clip_, light, dark);
}

int Canvas::text(Font &font, Point at, const Rect &box, std::u16string_view line, Pixel colour) {
    const Rect clip = box.translated(origin_.x, origin_.y).intersected(clip_);
    if (clip.empty()) return font.measure(line);
    return font.draw(surface_, {at.x + origin_.x, at.y + origin_.y}, clip, line, colour);
}

void Canvas::blend(Point at, Pixel colour, int coverage) {
    const Point p{at.x + origin_.x, at.y + origin_.y};
    if (!clip_.intersected(surface_.bounds()).contains(p) || coverage <= 0) return;
    Pixel &dst = surface_.at(p.x, p.y);
    dst = plat::blend(dst, colour, static_cast<unsigned>(coverage));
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
