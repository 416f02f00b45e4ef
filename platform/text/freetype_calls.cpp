// The FreeType functions the layer calls, loaded with the first face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/lazy_library.h"
#include "libraries.h"

using plat::LazyFunction;

namespace {
// Shared by all the wrappers below.
plat::LazyLibrary freetype(VOLTRIM_FREETYPE_SONAME);
// FreeType reports success as zero, so this non-zero code takes callers down their usual error
// path; from FT_Init_FreeType it makes Face::open return a message.
constexpr FT_Error kMissing = FT_Err_Cannot_Open_Resource;
}  // namespace

extern "C" {

FT_Error FT_Init_FreeType(FT_Library *library) {
    static LazyFunction<decltype(FT_Init_FreeType)> real(freetype, "FT_Init_FreeType");
    return real.call_or(kMissing, library);
}

FT_Error FT_Done_FreeType(FT_Library library) {
    static LazyFunction<decltype(FT_Done_FreeType)> real(freetype, "FT_Done_FreeType");
    return real.call_or(kMissing, library);
}

FT_Error FT_New_Memory_Face(FT_Library library, const FT_Byte *bytes, FT_Long size, FT_Long index, FT_Face *face) {
    static LazyFunction<decltype(FT_New_Memory_Face)> real(freetype, "FT_New_Memory_Face");
    return real.call_or(kMissing, library, bytes, size, index, face);
}

FT_Error FT_Done_Face(FT_Face face) {
    static LazyFunction<decltype(FT_Done_Face)> real(freetype, "FT_Done_Face");
    return real.call_or(kMissing, face);
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
    static LazyFunction<decltype(FT_Set_Pixel_Sizes)> real(freetype, "FT_Set_Pixel_Sizes");
    return real.call_or(kMissing, face, width, height);
}

FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
    static LazyFunction<decltype(FT_Get_Char_Index)> real(freetype, "FT_Get_Char_Index");
    return real.call_or(FT_UInt{0}, face, code);
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
    static LazyFunction<decltype(FT_Load_Glyph)> real(freetype, "FT_Load_Glyph");
    return real.call_or(kMissing, face, index, flags);
}

}  // extern "C"

// Every face must be closed first, since closing one calls into the library. Font::release checks
// that Face::open_count() is 0 before coming here.
void plat::unload_freetype() { freetype.close(); }
