#include "core/region.h"

#include <array>

namespace plat {

namespace {

// More pieces than a window's update region needs in practice: past this the
// region is kept as its bounds, which repaints a little more than asked.
constexpr size_t kMostRects = 32;

// `r` without `cut`: up to four pieces, written to `out`; their count.
int minus(const Rect &r, const Rect &cut, std::array<Rect, 4> &out) {
    const Rect c = r.intersected(cut);
    if (c.empty()) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    auto keep = [&](Rect piece) {
        if (!piece.empty()) out[static_cast<size_t>(n++)] = piece;
    };
    keep({r.left, r.top, r.right, c.top});
    keep({r.left, c.bottom, r.right, r.bottom});
    keep({r.left, c.top, c.left, c.bottom});
    keep({c.right, c.top, r.right, c.bottom});
    return n;
}

}  // namespace

void Region::add(const Rect &area) {
    if (area.empty()) return;
    // The common cases, without a temporary: the whole window, or a part of
    // what is already invalid.
    for (const Rect &have : rects_)
        if (area.intersected(have) == area) return;
    if (area.intersected(bounds()) == bounds()) {
        rects_.clear();
        rects_.push_back(area);
        return;
    }
    // What of `area` lies outside every rect already here, piece by piece.
    std::vector<Rect> pieces{area};
    for (const Rect &have : rects_) {
        std::vector<Rect> rest;
        for (const Rect &p : pieces) {
            std::array<Rect, 4> out;
            const int n = minus(p, have, out);
            rest.insert(rest.end(), out.begin(), out.begin() + n);
        }
        pieces.swap(rest);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    if (rects_.size() > kMostRects) {
        const Rect all = bounds();
        rects_.assign(1, all);
    }
}

void Region::subtract(const Rect &area) {
    if (area.empty()) return;
    for (size_t i = 0; i < rects_.size();) {
        std::array<Rect, 4> out;
        const int n = minus(rects_[i], area, out);
        if (n == 1 && out[0] == rects_[i]) {
            ++i;
            continue;
        }
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        rects_.insert(rects_.begin() + static_cast<std::ptrdiff_t>(i), out.begin(), out.begin() + n);
        i += static_cast<size_t>(n);
    }
}

Rect Region::bounds() const {
    Rect all;
    for (const Rect &r : rects_) all = all.united(r);
    return all;
}

}  // namespace plat
