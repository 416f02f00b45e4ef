// Text for the layer's own menus and message boxes: one line at a time,
// grey-scale anti-aliased, in a system sans-serif face. The face is found and
// loaded on first use, so a program that never shows text never pays for it.
//
// Lookup: the font file named by VOLTRIM_FONT if set, else fontconfig's
// sans-serif (DejaVu Sans as the fallback family). Trouble is said once on
// stderr; with no usable face nothing is drawn, widths are 0, and the line
// box keeps a nominal size (ascent 4/5 of the pixel size, line height the
// pixel size) so layouts built on it keep their shape.
//
// Text belongs on colour surfaces. On a monochrome one coverage is cut at
// one half and the colour taken as black or white, only so that the surface
// keeps holding nothing but kBlack and kWhite.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/geometry.h"
#include "core/surface.h"

namespace plat {

class Font {
public:
    explicit Font(int pixel_size);  // cheap: loads nothing
    int pixel_size() const;         // as asked for, loaded or not
    ~Font();
    Font(Font &&) noexcept;
    Font &operator=(Font &&) noexcept;
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    bool available();  // loads on first call; false when no face could be loaded
    // Drops the face and its glyphs, and unloads FreeType and fontconfig
    // when no other font holds a face; the next use loads them again.
    void release();
    int ascent();                           // pixels above the baseline
    int line_height();                      // baseline-to-baseline distance
    int measure(std::u16string_view text);  // advance width of one line

    // Draws one line with its line box's top-left at `at` (baseline at
    // at.y + ascent()), blending coverage over the pixels there, clipped to
    // `clip` and the surface. Returns the advance, as measure() does.
    int draw(Surface &dst, Point at, const Rect &clip, std::u16string_view text, Pixel colour);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Empty when `path` is a font file a Font can load, else why not: the
// settings refuse a bad VOLTRIM_FONT with it before anything starts.
// FreeType is unloaded again afterwards unless a face holds it.
[[nodiscard]] std::string font_file_trouble(const std::string &path);

}  // namespace plat
