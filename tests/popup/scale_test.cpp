// The layer's menus and boxes on a display of whole or fractional scale:
// drawn at its device resolution, edges on whole device pixels, and their
// text the text engine's own glyphs at the scaled size, not an enlargement.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/device_scale.h"
#include "crt/wstr.h"
#include "popup/popups.h"
#include "popup_probe.h"
#include "text/font.h"

using namespace popup_probe;
using plat::DeviceScale;
using plat::Pixel;
using plat::Rect;
using plat::Size;
using plat::Surface;

namespace {

// One glyph drawn alone by the text engine at `pixels`, on `paper`, cut to
// the pixels its ink touched.
Surface glyph_alone(int pixels, std::u16string_view glyph, Pixel ink, Pixel paper) {
    plat::Font font(pixels);
    Surface s(font.measure(glyph) + 4 * pixels, font.line_height() + 2 * pixels, false, paper);
    font.draw(s, {2 * pixels, pixels}, s.bounds(), glyph, ink);
    Rect inked;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) != paper) inked = inked.united({x, y, x + 1, y + 1});
    Surface out(inked.width(), inked.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = s.at(inked.left + x, inked.top + y);
    return out;
}

// How far a pixel is from the paper: how much ink it holds.
int ink_in(Pixel p, Pixel paper) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((paper >> shift) & 0xFF));
    return sum;
}

// Whether `glyph` is somewhere in `shown` as it is: each pixel the same, or
// holding more ink where a neighbour's reaches over it, and most the same.
// An enlarged or smoothed glyph has less ink in the middle of its stems.
bool holds(const Surface &shown, const Surface &glyph, Pixel paper) {
    const int most = glyph.width() * glyph.height() / 4;
    for (int top = 0; top + glyph.height() <= shown.height(); ++top)
        for (int left = 0; left + glyph.width() <= shown.width(); ++left) {
            int others = 0;
            for (int y = 0; others <= most && y < glyph.height(); ++y)
                for (int x = 0; others <= most && x < glyph.width(); ++x) {
                    const Pixel here = shown.at(left + x, top + y), want = glyph.at(x, y);
                    if (here == want) continue;
                    others += ink_in(here, paper) > ink_in(want, paper) ? 1 : most + 1;
                }
            if (others <= most) return true;
        }
    return false;
}

// Every glyph of `text`, as the text engine draws it at the scaled size.
void expect_glyphs_of(const Surface &shown, std::u16string_view text, DeviceScale scale, Pixel ink, Pixel paper) {
    const int pixels = scale.device(plat::kTextPixels);
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        plat::next_code_point(text, i);
        const std::u16string_view glyph = text.substr(start, i - start);
        if (glyph == u" ") continue;
        EXPECT_TRUE(holds(shown, glyph_alone(pixels, glyph, ink, paper), paper))
            << "'" << plat::utf8_from_utf16(std::u16string(glyph)) << "' of \""
            << plat::utf8_from_utf16(std::u16string(text)) << "\" is not the " << pixels << " px face's";
    }
}

// The outer band of the frame is `line` device pixels of `colour` on every
// side, and the pixel inside it is not.
void expect_frame(const Surface &shown, int line, Pixel colour) {
    const int mid_x = shown.width() / 2, mid_y = shown.height() / 2;
    for (int i = 0; i < line; ++i) {
        EXPECT_EQ(shown.at(i, mid_y), colour) << "left, " << i;
        EXPECT_EQ(shown.at(shown.width() - 1 - i, mid_y), colour) << "right, " << i;
        EXPECT_EQ(shown.at(mid_x, i), colour) << "top, " << i;
        EXPECT_EQ(shown.at(mid_x, shown.height() - 1 - i), colour) << "bottom, " << i;
    }
    EXPECT_NE(shown.at(line, mid_y), colour) << "the frame is wider than " << line;
    EXPECT_NE(shown.at(shown.width() - 1 - line, mid_y), colour) << "the frame is wider than " << line;
}

class PopupsAtAScale : public testing::TestWithParam<int> {
protected:
    // The popup of `class_name` as the device got it, once it was seen to
    // be `rect` in device pixels, framed in whole ones; null when not there.
    const Surface *device_pixels_of(const char16_t *class_name, const Rect &rect) {
        const auto *w = r_.session.device().find(class_name, nullptr);
        if (!w) {
            ADD_FAILURE() << "the popup is not on the screen";
            return nullptr;
        }
        EXPECT_EQ(w->pixels.size(), scale_.device(Size{rect.width(), rect.height()}));
        expect_frame(w->pixels, scale_.line(), plat::look::kFrame);
        return &w->pixels;
    }

    const DeviceScale scale_{GetParam()};
    Probe r_{scale_.n120};
};

TEST_P(PopupsAtAScale, MenuIsItsDevicePixelsWithTheFacesGlyphsAtThatSize) {
    r_.open_menu(TPM_RETURNCMD, {20, 20});
    const auto m = r_.menu();
    ASSERT_TRUE(m);
    const Surface *shown = device_pixels_of(plat::kMenuClass, m->rect);
    ASSERT_TRUE(shown);
    for (const auto &item : m->items)
        if (!item.separator)
            expect_glyphs_of(*shown, item.text, scale_, item.grayed ? plat::look::kGrayText : plat::look::kText,
                             plat::look::kFace);
    r_.session.press(plat::Key::Escape);
    EXPECT_FALSE(r_.menu());
}

TEST_P(PopupsAtAScale, BoxIsItsDevicePixelsWithTheFacesGlyphsAtThatSize) {
    r_.open_box({u"Charge full", u"Probe", MB_ICONINFORMATION | MB_TOPMOST});
    const auto b = r_.box_view();
    ASSERT_TRUE(b);
    const Surface *shown = device_pixels_of(plat::kBoxClass, b->rect);
    ASSERT_TRUE(shown);
    expect_glyphs_of(*shown, b->text, scale_, plat::look::kText, plat::look::kFace);
    expect_glyphs_of(*shown, u"OK", scale_, plat::look::kText, plat::look::kButtonFace);
    r_.session.press(plat::Key::Enter);
    EXPECT_FALSE(r_.box_view());
}

INSTANTIATE_TEST_SUITE_P(Scales, PopupsAtAScale, testing::Values(120, 150, 180, 210, 240),
                         [](const auto &info) { return "scale120_" + std::to_string(info.param); });

}  // namespace
