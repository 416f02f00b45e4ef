/*
 * Multiplies toward the device and divides on the way back, where the rounding chosen for each
 * edge decides whether a rect grows or shrinks to whole program pixels.
 */
#include "scaling.h"

#include <climits>

namespace plat::x11 {

namespace {

// Rounds toward minus infinity, where plain division goes toward zero: with n = 2, -1 gives -1,
// not 0.
int floor_div(int v, int n) { return v >= 0 ? v / n : -((-(v + 1)) / n) - 1; }
int ceil_div(int v, int n) { return v > 0 ? (v - 1) / n + 1 : -((-v) / n); }
int times(int v, int n) {
    const long long out = static_cast<long long>(v) * n;
    return out > INT_MAX ? INT_MAX : out < INT_MIN ? INT_MIN : static_cast<int>(out);
}

}  // namespace

Point Scaling::to_device(Point p) const { return {times(p.x, n), times(p.y, n)}; }

Rect Scaling::to_device(const Rect &r) const {
    return {times(r.left, n), times(r.top, n), times(r.right, n), times(r.bottom, n)};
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

// With n = 2, edges 1 and 5 become 1 and 2 here, but 0 and 3 in to_program.
Rect Scaling::inside(const Rect &r) const {
    return {ceil_div(r.left, n), ceil_div(r.top, n), floor_div(r.right, n), floor_div(r.bottom, n)};
}

}  // namespace plat::x11
