// Device pixels per window pixel, counted in 120ths as Wayland's fractional
// scale counts them: a whole scale n is 120 n. A coordinate lands on the
// device pixel its exact position rounds to (halves up), the rounding the
// protocol asks for a buffer's size, so areas that meet in window pixels meet
// on the device with no gap and no overlap.
#pragma once

#include <algorithm>
#include <climits>

#include "core/geometry.h"

namespace plat {

struct DeviceScale {
    static constexpr int kWhole = 120;
    int n120 = kWhole;

    bool whole() const { return n120 % kWhole == 0; }
    int device(int v) const {
        const long long exact = static_cast<long long>(v) * n120 + kWhole / 2;
        const long long d = exact >= 0 ? exact / kWhole : -((-exact + kWhole - 1) / kWhole);
        return static_cast<int>(std::clamp<long long>(d, INT_MIN, INT_MAX));
    }
    Size device(Size s) const { return {device(s.width), device(s.height)}; }
    Rect device(const Rect &r) const { return {device(r.left), device(r.top), device(r.right), device(r.bottom)}; }
    // A line one window pixel wide: the whole part of the scale, so that
    // every line is as wide as the others and none reaches into what the
    // window pixel beside it holds.
    int line() const { return std::max(1, n120 / kWhole); }
    friend bool operator==(DeviceScale, DeviceScale) = default;
};

}  // namespace plat
