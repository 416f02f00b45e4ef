// An area made of rectangles, as a window's update region is: invalidating
// two corners and validating one leaves just the other. The rectangles never
// overlap, so a mix applied once per rectangle touches each pixel once.
#pragma once

#include <span>
#include <vector>

#include "core/geometry.h"

namespace plat {

class Region {
public:
    void add(const Rect &area);
    void subtract(const Rect &area);
    // Keeps the storage, so a region that is filled and emptied every second
    // allocates only the first time.
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    Rect bounds() const;
    std::span<const Rect> rects() const { return rects_; }
    void swap(Region &other) { rects_.swap(other.rects_); }

private:
    std::vector<Rect> rects_;
};

}  // namespace plat
