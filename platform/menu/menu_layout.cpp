// How big a popup menu is and where it opens.

#include <algorithm>

#include "menu_private.h"

namespace plat {

namespace {
constexpr int kFrame = 1;
constexpr int kPadY = 2;  // between the frame and the first and last item
// An item is a line of text and a pixel, a separator 9 pixels: the
// platform's menu of three items is 54 pixels tall, 63 with a separator.
constexpr int kItemPadY = 1;
constexpr int kSeparatorHeight = 9;
constexpr int kTextLeft = 12;   // from the frame to the texts
constexpr int kTextRight = 16;  // from the longest text to the frame
constexpr int kMinWidth = 64;
constexpr int kArrowHeight = 12;  // a scroll arrow's strip: room for a pen's tap

// The first item that can be at the top with the last one still in view.
int last_first(const MenuLayout &l) {
    const int view = l.down.top - l.up.bottom;
    int first = static_cast<int>(l.content.size()) - 1;
    while (first > 0 && l.content.back().bottom - l.content[static_cast<size_t>(first - 1)].top <= view) --first;
    return std::max(first, 0);
}
}  // namespace

// A grayed or disabled item, or one that names a submenu (which the layer
// does not open), can be highlighted by the keys but not chosen.
bool selectable(const MenuItem &item) {
    return !item.separator() && !(item.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP));
}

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
        const int height = item.separator() ? kSeparatorHeight : out.line_height + kItemPadY;
        out.items.push_back({kFrame, y, width - kFrame, y + height});
        y += height;
    }
    out.content = out.items;
    const int height = y + kPadY + kFrame;
    if (screen.height <= 0 || height <= screen.height || out.items.empty()) {
        out.size = {width, height};
        return out;
    }
    out.size = {width, screen.height};
    out.up = {kFrame, kFrame, width - kFrame, kFrame + kArrowHeight};
    out.down = {kFrame, screen.height - kFrame - kArrowHeight, width - kFrame, screen.height - kFrame};
    out.first = -1;
    scroll_menu(out, 0);
    return out;
}

bool can_scroll(const MenuLayout &l, int step) {
    if (l.up.empty()) return false;
    return step < 0 ? l.first > 0 : l.first < last_first(l);
}

bool scroll_menu(MenuLayout &l, int first) {
    if (l.up.empty()) return false;
    first = std::clamp(first, 0, last_first(l));
    if (first == l.first) return false;
    l.first = first;
    const int shift = l.up.bottom - l.content[static_cast<size_t>(first)].top;
    for (size_t i = 0; i < l.content.size(); ++i) {
        const Rect r = l.content[i].translated(0, shift);
        l.items[i] = (r.top < l.up.bottom || r.bottom > l.down.top) ? Rect{} : r;
    }
    return true;
}

bool scroll_into_view(MenuLayout &l, int index) {
    if (l.up.empty() || index < 0 || index >= static_cast<int>(l.items.size())) return false;
    if (index <= l.first) return scroll_menu(l, index);
    int first = l.first;
    const Rect &want = l.content[static_cast<size_t>(index)];
    while (first < index && want.bottom - l.content[static_cast<size_t>(first)].top > l.down.top - l.up.bottom) ++first;
    return scroll_menu(l, first);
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
