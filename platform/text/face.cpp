#include "face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "files/read_file.h"

namespace plat {

namespace {

// Light hinting: vertical only, which keeps shapes and spacing true while
// making 11-13 px text sharp on its baseline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER;

int pixels_up(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int pixels_round(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// The largest font collections in use are a few tens of megabytes.
constexpr size_t kMaxFontBytes = size_t{64} << 20;

void copy_bitmap(const FT_Bitmap &bm, Glyph &g) {
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    const unsigned grays = bm.num_grays > 1 ? bm.num_grays - 1 : 1;
    for (int y = 0; y < g.height; ++y) {
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char *src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(g.height - 1 - y) * -bm.pitch;
        uint8_t *out = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
        for (int x = 0; x < g.width; ++x) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                out[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                out[x] = static_cast<uint8_t>(src[x] * 255u / grays);
            }
        }
    }
}

}  // namespace

Face::~Face() { close(); }

void Face::close() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_), --open_;
    face_ = nullptr;
    library_ = nullptr;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

std::string Face::open(const std::string &path, int index, int pixel_size) {
    close();
    if (FT_Error e = FT_Init_FreeType(&library_)) {
        library_ = nullptr;
        return std::string("FreeType does not start: ") + freetype_error_text(e);
    }
    ++open_;
    // Read whole and bounded rather than by FreeType from the path, so a
    // FIFO or a device named as the font cannot hang the first menu.
    std::string error;
    auto bytes = read_regular_file(path, kMaxFontBytes, error);
    if (!bytes) {
        close();
        return error.starts_with(path + ": ") ? error.substr(path.size() + 2) : error;
    }
    bytes_ = std::move(*bytes);
    if (FT_Error e = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte *>(bytes_.data()),
                                        static_cast<FT_Long>(bytes_.size()), index, &face_)) {
        face_ = nullptr;
        close();
        // From memory, a file too short for any header reads past its end.
        if (e == FT_Err_Invalid_Stream_Operation || e == FT_Err_Invalid_Stream_Read) e = FT_Err_Unknown_File_Format;
        return freetype_error_text(e);
    }
    if (!face_->charmap) {
        close();
        return "the face has no Unicode character map";
    }
    if (FT_Error e = FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size))) {
        close();
        return "no " + std::to_string(pixel_size) + " px size: " + freetype_error_text(e);
    }
    const FT_Size_Metrics &m = face_->size->metrics;
    ascent_ = pixels_up(m.ascender);
    line_height_ = std::max(pixels_round(m.height), ascent_ + pixels_up(-m.descender));
    return {};
}

Glyph Face::rasterise(char32_t code) {
    Glyph g;
    if (!face_) return g;
    FT_UInt index = FT_Get_Char_Index(face_, code);
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) {
        // A broken outline still takes room; show it as notdef.
        if (index == 0 || FT_Load_Glyph(face_, 0, kLoadFlags) != 0) return g;
    }
    const FT_GlyphSlot slot = face_->glyph;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = pixels_round(slot->advance.x);
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.buffer && (bm.pixel_mode == FT_PIXEL_MODE_GRAY || bm.pixel_mode == FT_PIXEL_MODE_MONO)) copy_bitmap(bm, g);
    return g;
}

}  // namespace plat
