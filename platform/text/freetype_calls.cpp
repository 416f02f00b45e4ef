// The FreeType functions the layer calls, loaded with the first face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/lazy_library.h"
#include "libraries.h"

using plat::forward;
using plat::forward_void;

namespace {
// Shared by all the wrappers below.
plat::LazyLibrary freetype(VOLTRIM_FREETYPE_SONAME);
// FreeType reports success as zero, so this non-zero code takes callers down their usual error
// path; from FT_Init_FreeType it makes Face::open return a message.
constexpr FT_Error kMissing = FT_Err_Cannot_Open_Resource;
}  // namespace

extern "C" {

FT_Error FT_Init_FreeType(FT_Library *library) {
    return forward<&FT_Init_FreeType>(freetype, "FT_Init_FreeType", kMissing, library);
}

FT_Error FT_Done_FreeType(FT_Library library) {
    return forward<&FT_Done_FreeType>(freetype, "FT_Done_FreeType", kMissing, library);
}

FT_Error FT_New_Memory_Face(FT_Library library, const FT_Byte *bytes, FT_Long size, FT_Long index, FT_Face *face) {
    return forward<&FT_New_Memory_Face>(freetype, "FT_New_Memory_Face", kMissing, library, bytes, size, index, face);
}

FT_Error FT_Done_Face(FT_Face face) { return forward<&FT_Done_Face>(freetype, "FT_Done_Face", kMissing, face); }

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
    return forward<&FT_Set_Pixel_Sizes>(freetype, "FT_Set_Pixel_Sizes", kMissing, face, width, height);
}

// The result is a glyph index and not an error code, so 0 is given, which is the notdef glyph.
FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
    return forward<&FT_Get_Char_Index>(freetype, "FT_Get_Char_Index", FT_UInt{0}, face, code);
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
    return forward<&FT_Load_Glyph>(freetype, "FT_Load_Glyph", kMissing, face, index, flags);
}

}  // extern "C"

// Every face must be closed first, since closing one calls into the library. Font::release checks
// that Face::open_count() is 0 before coming here.
void plat::unload_freetype() { freetype.close(); }
