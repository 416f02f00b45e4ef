// One FreeType face at one pixel size, and the glyphs rasterised from it.
#pragma once

#include <string>

#include "glyph.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plat {

class Face {
public:
    Face() = default;
    ~Face();
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    // Empty on success, else why the file cannot serve as a face.
    std::string open(const std::string &path, int index, int pixel_size);

    // FreeType instances open in the process, over every face.
    static int open_count() { return open_; }

    int ascent() const { return ascent_; }
    int line_height() const { return line_height_; }

    // A code point the face lacks gets the face's notdef glyph.
    Glyph rasterise(char32_t code);

private:
    void close();

    static inline int open_ = 0;
    FT_LibraryRec_ *library_ = nullptr;
    FT_FaceRec_ *face_ = nullptr;
    std::string bytes_;  // the file; FreeType reads it in place for the face's life
    int ascent_ = 0;
    int line_height_ = 0;
};

// FreeType's own words for an error code (this build of it has no
// FT_Error_String).
const char *freetype_error_text(int error);

}  // namespace plat
