/*
 * Fills, copies and samples down pixels, clipping first so that the unchecked row and at calls
 * stay inside the storage. copy_area alone does the arithmetic of a copy, and copy_rect moves the
 * rows it names. Nothing here resizes a surface.
 */
#include "core/surface.h"

#include <algorithm>
#include <cstring>

namespace plat {

void Surface::fill(const Rect &area, Pixel colour) {
    const Rect r = area.intersected(bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel *p = row(y);
        for (int x = r.left; x < r.right; ++x) p[x] = colour;
    }
}

CopyArea copy_area(const Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &from) {
    const Rect inside = from.intersected(src.bounds());
    const Rect limit = clip.intersected(dst.bounds());
    if (inside.empty() || limit.empty()) return {};
    // The offsets carry a source position to the destination. They come from the unclipped `from`,
    // so trimming the source does not shift the picture. With `from` 0 to 10 across, `at` x -3 and
    // a destination 20 wide, dx is -3, left 0, right 7, and the first source column is 3.
    const int64_t dx = int64_t{at.x} - from.left;
    const int64_t dy = int64_t{at.y} - from.top;
    const int64_t left = std::max<int64_t>(inside.left + dx, limit.left);
    const int64_t top = std::max<int64_t>(inside.top + dy, limit.top);
    const int64_t right = std::min<int64_t>(inside.right + dx, limit.right);
    const int64_t bottom = std::min<int64_t>(inside.bottom + dy, limit.bottom);
    if (right <= left || bottom <= top) return {};
    // Inside both surfaces now, so every figure fits an int again.
    return {{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)},
            {static_cast<int>(left - dx), static_cast<int>(top - dy)}};
}

void copy_rect(Surface &dst, Point at, const Rect &clip, const Surface &src, const Rect &from) {
    const CopyArea a = copy_area(dst, at, clip, src, from);
    if (a.to.empty()) return;
    const auto width = static_cast<size_t>(a.to.width());
    // Rows go bottom up when the copy moves down within one surface, so none
    // is read after it was written; memmove minds the overlap within a row.
    const bool upwards = &dst == &src && a.to.top > a.from.y;
    for (int i = 0; i < a.to.height(); ++i) {
        const int k = upwards ? a.to.height() - 1 - i : i;
        std::memmove(dst.row(a.to.top + k) + a.to.left, src.row(a.from.y + k) + a.from.x, width * sizeof(Pixel));
    }
}

void sample_down(Surface &dst, const Rect &to, const Surface &src, DeviceScale scale) {
    const Rect area = to.intersected(dst.bounds());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // Offsets count from `to`, not from the clipped area, so a window partly off the
            // screen still shows the matching pixels. Where the source ends short, `dst` keeps
            // what it had.
            const Point p{scale.device(x - to.left), scale.device(y - to.top)};
            if (src.bounds().contains(p)) dst.at(x, y) = src.at(p.x, p.y);
        }
}

}  // namespace plat
