#include "scaling.h"

#include <algorithm>

namespace plat::x11 {

namespace {

int floor_div(int v, int n) { return v >= 0 ? v / n : -((-(v + 1)) / n) - 1; }
int ceil_div(int v, int n) { return -floor_div(-v, n); }

int position(long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); }
// X refuses windows without area; the layer may ask for one while it sizes.
unsigned int length(long long v) { return static_cast<unsigned int>(std::clamp<long long>(v, 1, 65535)); }

}  // namespace

DeviceBox Scaling::to_device(const Rect &r) const {
    const long long s = n;
    return {position(r.left * s), position(r.top * s), length(r.width() * s), length(r.height() * s)};
}

Point Scaling::to_program(Point p) const { return {floor_div(p.x, n), floor_div(p.y, n)}; }

Rect Scaling::to_program(const Rect &r) const {
    return {floor_div(r.left, n), floor_div(r.top, n), ceil_div(r.right, n), ceil_div(r.bottom, n)};
}

Size Scaling::to_program(Size s) const { return {floor_div(s.width, n), floor_div(s.height, n)}; }

Event Scaling::to_program(Event e) const {
    e.pos = to_program(e.pos);
    e.area = to_program(e.area);
    e.size = to_program(e.size);
    return e;
}

}  // namespace plat::x11
