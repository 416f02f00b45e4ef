// How big a popup menu is and where it opens.

#include <algorithm>

#include "menu_private.h"

namespace plat {

namespace {
constexpr int kFrame = 1;
constexpr int kPadY = 2;        // between the frame and the first and last item
constexpr int kItemPadY = 3;    // above and below an item's text
constexpr int kSeparatorHeight = 7;
constexpr int kTextLeft = 12;   // from the frame to the texts
constexpr int kTextRight = 16;  // from the longest text to the frame
constexpr int kMinWidth = 64;
}  // namespace

bool selectable(const MenuItem &item) { return !item.separator() && !(item.flags & MF_GRAYED); }

MenuLayout layout_menu(const std::vector<MenuItem> &items, Font &font, Size screen) {
    MenuLayout out;
    out.line_height = font.line_height();
    out.text_left = kFrame + kTextLeft;
    int widest = 0;
    for (const MenuItem &item : items)
        if (!item.separator()) widest = std::max(widest, font.measure(item.text));

    const long long wanted = static_cast<long long>(out.text_left) + widest + kTextRight + kFrame;
    const int width = static_cast<int>(std::clamp<long long>(wanted, kMinWidth, std::max(kMinWidth, screen.width)));
    int y = kFrame + kPadY;
    for (const MenuItem &item : items) {
        const int height = item.separator() ? kSeparatorHeight : out.line_height + 2 * kItemPadY;
        out.items.push_back({kFrame, y, width - kFrame, y + height});
        y += height;
    }
    // A menu taller than the screen is cut off at the screen's height.
    const int height = y + kPadY + kFrame;
    out.size = {width, screen.height > 0 ? std::min(height, screen.height) : height};
    return out;
}

Rect place_menu(Size size, Point at, UINT flags, const Rect &monitor) {
    // Wide enough that a point far off the screen cannot overflow.
    long long left = at.x;
    if (flags & TPM_RIGHTALIGN) left -= size.width;
    else if (flags & TPM_CENTERALIGN) left -= size.width / 2;
    long long top = at.y;
    if (flags & TPM_BOTTOMALIGN) top -= size.height;
    else if (flags & TPM_VCENTERALIGN) top -= size.height / 2;

    left = std::max<long long>(monitor.left, std::min<long long>(left, monitor.right - size.width));
    top = std::max<long long>(monitor.top, std::min<long long>(top, monitor.bottom - size.height));
    return Rect::of({static_cast<int>(left), static_cast<int>(top)}, size);
}

}  // namespace plat
