/*
 * Scales by whole-number arithmetic alone. enlarge asks, for each device pixel, which program
 * pixel it shows, while device_area goes the other way and widens a changed rectangle outward, so
 * it covers the blocks enlarge writes for it.
 */
#include "device_pixels.h"

#include <algorithm>
#include <climits>

#include "core/device_scale.h"

namespace plat::wayland {

namespace {

// The program pixel under the centre of device pixel `d` of `device`.
int source_of(int d, int size, int device) {
    // The centre is d + 1/2, doubled to stay whole. From 2 pixels to 3, d = 0, 1, 2 gives 2/6,
    // 6/6, 10/6: pixels 0, 1, 1.
    return std::min(size - 1, static_cast<int>((2LL * d + 1) * size / (2LL * device)));
}

}  // namespace

void enlarge(const Pixel *from, Size size, uint32_t *to, Size device) {
    if (size.width <= 0 || size.height <= 0) return;
    const auto stride = static_cast<size_t>(device.width);
    // Matches no source row, so the first row is built and never copied from before the buffer.
    int last = -1;
    for (int y = 0; y < device.height; ++y) {
        uint32_t *row = to + static_cast<size_t>(y) * stride;
        const int sy = source_of(y, size.height, device.height);
        // A row of the block above again: a copy.
        if (sy == last) {
            std::copy_n(row - stride, stride, row);
            continue;
        }
        last = sy;
        const Pixel *src = from + static_cast<size_t>(sy) * static_cast<size_t>(size.width);
        for (int x = 0; x < device.width; ++x) row[x] = src[source_of(x, size.width, device.width)];
    }
}

Rect device_area(const Rect &area, Size size, Size device) {
    if (size.width <= 0 || size.height <= 0) return {};
    auto down = [](int v, int s, int d) { return static_cast<int>(static_cast<long long>(v) * d / s); };
    auto up = [](int v, int s, int d) { return static_cast<int>((static_cast<long long>(v) * d + s - 1) / s); };
    return Rect{down(area.left, size.width, device.width), down(area.top, size.height, device.height),
                up(area.right, size.width, device.width), up(area.bottom, size.height, device.height)}
        .intersected(Rect::of({0, 0}, device));
}

int device_length(int length, uint32_t scale120) {
    // Capped first, as a larger value does not fit the int.
    return DeviceScale{static_cast<int>(std::min<uint32_t>(scale120, INT_MAX))}.device(length);
}

}  // namespace plat::wayland
