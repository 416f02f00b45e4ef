// How big a message box is: a caption bar, the icon and the text lines side
// by side, and its buttons in a row centred below. Lines too wide for the screen
// break between words; what still does not fit is cut off, and the button
// stays in the box.

#include <algorithm>

#include "box_private.h"

namespace plat {

namespace {
constexpr int kFrame = 1;
constexpr int kCaptionPadX = 5;
constexpr int kCaptionPadY = 3;
constexpr int kPad = 10;  // around the body and between its parts
constexpr int kIconSize = 24;
constexpr int kButtonMinWidth = 64;
constexpr int kButtonGap = 8;
constexpr int kButtonPadY = 4;
constexpr int kBottomPad = 8;
constexpr int kMinWidth = 120;
constexpr int kScreenMargin = 4;  // the box keeps clear of the screen's edges when it can

std::vector<std::u16string> split_lines(std::u16string_view text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n') lines.emplace_back();
        else if (c != u'\r') lines.back() += c;
    }
    return lines;
}

int clamp_to(long long v, int most) { return static_cast<int>(std::min<long long>(v, most)); }

// Greedy breaks at spaces; a word wider than `room` keeps a line of its own.
// Widths add up word by word, so a long text costs one pass.
std::vector<std::u16string> wrap(const std::u16string &line, long long room, Font &font) {
    if (font.measure(line) <= room) return {line};
    std::vector<std::u16string> out;
    std::u16string current;
    long long width = 0;
    const long long space = font.measure(u" ");
    size_t at = 0;
    for (;;) {
        const size_t end = std::min(line.find(u' ', at), line.size());
        const std::u16string_view word(line.data() + at, end - at);
        const long long w = font.measure(word);
        if (at > 0 && width + space + w > room) {
            out.push_back(std::move(current));
            current.assign(word);
            width = w;
        } else {
            if (at > 0) current += u' ';
            current += word;
            width += (at > 0 ? space : 0) + w;
        }
        if (end == line.size()) break;
        at = end + 1;
    }
    out.push_back(std::move(current));
    return out;
}

}  // namespace

BoxLayout layout_box(std::u16string_view caption, std::u16string_view text, bool icon,
                     const std::vector<std::u16string> &buttons, Font &font, Size screen) {
    BoxLayout out;
    out.line_height = font.line_height();
    const int lh = out.line_height;
    const int body_left = kFrame + kPad;
    const int text_left = icon ? body_left + kIconSize + kPad : body_left;
    const int margins = screen.width >= kMinWidth + 2 * kScreenMargin ? 2 * kScreenMargin : 0;
    const int most_width = std::max(kMinWidth, screen.width - margins);
    for (const std::u16string &line : split_lines(text))
        for (std::u16string &part : wrap(line, most_width - text_left - kPad - kFrame, font))
            out.lines.push_back(std::move(part));

    long long text_width = 0;
    for (const std::u16string &line : out.lines) text_width = std::max<long long>(text_width, font.measure(line));
    const long long text_height = static_cast<long long>(lh) * static_cast<long long>(out.lines.size());
    std::vector<int> widths;
    long long row = 0;
    for (const std::u16string &label : buttons) {
        widths.push_back(std::max(kButtonMinWidth, font.measure(label) + 32));
        row += widths.back() + (row ? kButtonGap : 0);
    }
    const int button_height = lh + 2 * kButtonPadY;
    const int caption_height = lh + 2 * kCaptionPadY;

    const long long wanted_width =
        std::max({static_cast<long long>(kMinWidth), text_left + text_width + kPad + kFrame,
                  2LL * (kFrame + kCaptionPadX) + font.measure(caption), 2LL * (kFrame + kPad) + row});
    const long long body_height = std::max<long long>(icon ? kIconSize : 0, text_height);
    const long long wanted_height =
        kFrame + caption_height + kPad + body_height + kPad + button_height + kBottomPad + kFrame;

    const int width = clamp_to(wanted_width, most_width);
    const int height = clamp_to(wanted_height, std::max(screen.height, caption_height + button_height + 2 * kPad));
    out.size = {width, height};

    out.caption = {kFrame, kFrame, width - kFrame, kFrame + caption_height};
    const int body_top = out.caption.bottom + kPad;
    const int button_top = height - kFrame - kBottomPad - button_height;
    int left = static_cast<int>((width - std::min<long long>(row, width)) / 2);
    for (const int w : widths) {
        out.buttons.push_back({left, button_top, left + w, button_top + button_height});
        left += w + kButtonGap;
    }
    if (icon) out.icon = Rect::of({body_left, body_top}, {kIconSize, kIconSize});
    // Short text sits level with the middle of the icon.
    const int text_top =
        icon && text_height < kIconSize ? body_top + (kIconSize - static_cast<int>(text_height)) / 2 : body_top;
    out.text = {text_left, text_top, width - kFrame - kPad, std::max(text_top, button_top - kPad)};
    return out;
}

}  // namespace plat
