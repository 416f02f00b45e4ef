#include <ft2build.h>
#include FT_FREETYPE_H

#include "face.h"

namespace plat {

// fterrors.h expands its list again once its guard is lifted; this is the
// switch form its header comment describes.
const char *freetype_error_text(int error) {
// clang-format off
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // clang-format on
    return "unknown FreeType error";
}

}  // namespace plat
