// The charge curve as the README draws it: straight lines through five
// anchors, in exact integer arithmetic. The tests choose their voltages with
// this rather than with the curve under test, so a wrong anchor in the
// program cannot move the test along with it.
#pragma once

namespace gauge_test {

inline int reference_percent(int mv) {
    struct Anchor {
        int mv, percent;
    };
    const Anchor a[] = {{3150, 0}, {3450, 10}, {3750, 40}, {4050, 70}, {4100, 100}};
    if (mv <= a[0].mv) return 0;
    for (int i = 1; i < 5; ++i)
        if (mv <= a[i].mv)
            return a[i - 1].percent + (mv - a[i - 1].mv) * (a[i].percent - a[i - 1].percent) / (a[i].mv - a[i - 1].mv);
    return 100;
}

}  // namespace gauge_test
