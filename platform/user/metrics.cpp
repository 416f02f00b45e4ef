// GetSystemMetrics: the screen from the driver, read afresh every time (it
// may turn or change size), and the rest as the desktop answers at 96 dpi
// (the figures Wine gives), the edge being the 2 pixels the layer draws.

#include <array>

#include <windows.h>

#include "core/context.h"
#include "driver/driver.h"
#include "user/window_table.h"

namespace {

// What a metric is made of: a fixed number, or the screen's width or height
// plus a fixed number.
enum class From { Fixed, Width, Height };
struct Metric {
    From from;
    int value;
};

constexpr int kCaption = 19;  // the caption bar with its line below
constexpr int kFrame = 4;     // a sizing frame

constexpr std::array<Metric, 100> kMetrics = [] {
    std::array<Metric, 100> m{};
    for (auto &e : m) e = {From::Fixed, 0};
    m[SM_CXSCREEN] = {From::Width, 0};
    m[SM_CYSCREEN] = {From::Height, 0};
    m[SM_CXVSCROLL] = m[SM_CYHSCROLL] = {From::Fixed, 17};
    m[SM_CYCAPTION] = {From::Fixed, kCaption};
    m[SM_CXBORDER] = m[SM_CYBORDER] = {From::Fixed, 1};
    m[SM_CXDLGFRAME] = m[SM_CYDLGFRAME] = {From::Fixed, 3};
    m[9] = m[10] = {From::Fixed, 17};  // scroll thumbs
    m[SM_CXICON] = m[SM_CYICON] = {From::Fixed, 32};
    m[13] = m[14] = {From::Fixed, 32};  // cursor
    m[SM_CYMENU] = {From::Fixed, kCaption};
    m[SM_CXFULLSCREEN] = {From::Width, 0};
    m[SM_CYFULLSCREEN] = {From::Height, -kCaption};
    m[SM_MOUSEPRESENT] = {From::Fixed, 1};
    m[20] = m[21] = {From::Fixed, 17};  // scroll arrows
    m[28] = {From::Fixed, 112};         // smallest window
    m[29] = {From::Fixed, 27};
    m[30] = m[31] = {From::Fixed, 18};  // caption buttons
    m[SM_CXFRAME] = m[SM_CYFRAME] = {From::Fixed, kFrame};
    m[34] = {From::Fixed, 112};  // smallest tracking size
    m[35] = {From::Fixed, 27};
    m[36] = m[37] = {From::Fixed, 4};   // double-click rectangle
    m[38] = m[39] = {From::Fixed, 75};  // icon spacing
    m[43] = {From::Fixed, 3};           // mouse buttons
    m[SM_CXEDGE] = m[SM_CYEDGE] = {From::Fixed, 2};
    m[47] = {From::Fixed, 160};  // minimized spacing
    m[48] = {From::Fixed, 24};
    m[SM_CXSMICON] = m[SM_CYSMICON] = {From::Fixed, 16};
    m[51] = {From::Fixed, 16};          // small caption
    m[52] = m[53] = {From::Fixed, 15};  // small caption buttons
    m[54] = m[55] = {From::Fixed, 18};  // menu bar buttons
    m[56] = {From::Fixed, 8};           // minimized windows hidden
    m[57] = {From::Fixed, 160};         // a minimized window
    m[58] = {From::Fixed, 24};
    m[59] = {From::Width, 3 * kFrame};  // largest tracking size
    m[60] = {From::Height, 3 * kFrame};
    m[61] = {From::Width, 2 * kFrame};  // a maximized window
    m[62] = {From::Height, 2 * kFrame};
    m[63] = {From::Fixed, 3};           // a network
    m[68] = m[69] = {From::Fixed, 4};   // drag threshold
    m[71] = m[72] = {From::Fixed, 11};  // menu check mark
    m[75] = {From::Fixed, 1};           // mouse wheel
    m[SM_CXVIRTUALSCREEN] = {From::Width, 0};
    m[SM_CYVIRTUALSCREEN] = {From::Height, 0};
    m[SM_CMONITORS] = {From::Fixed, 1};
    m[81] = {From::Fixed, 1};          // one display format
    m[83] = m[84] = {From::Fixed, 1};  // focus border
    return m;
}();

}  // namespace

int WINAPI GetSystemMetrics(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(kMetrics.size())) return 0;
    const Metric m = kMetrics[static_cast<size_t>(nIndex)];
    if (m.from == From::Fixed) return m.value;
    const plat::Size s = plat::Context::current().driver().screen_size();
    return (m.from == From::Width ? s.width : s.height) + m.value;
}
