// The fontconfig functions the layer calls, loaded with the first lookup of
// a system font.
#include <fontconfig/fontconfig.h>

#include "core/lazy_library.h"
#include "libraries.h"

using plat::forward;
using plat::forward_void;

namespace {
// Shared by all the wrappers below and closed by unload_fontconfig.
plat::LazyLibrary fontconfig(VOLTRIM_FONTCONFIG_SONAME);
}  // namespace

extern "C" {

// The wrappers bear fontconfig's own names and signatures, so find_system_font calls them as it
// would the library itself. The argument after the name is a value callers already take for
// failure: null here, which find_system_font reports as a configuration that could not be loaded.
FcConfig *FcInitLoadConfigAndFonts() {
    return forward<&FcInitLoadConfigAndFonts>(fontconfig, "FcInitLoadConfigAndFonts", static_cast<FcConfig *>(nullptr));
}

void FcConfigDestroy(FcConfig *config) { forward_void<&FcConfigDestroy>(fontconfig, "FcConfigDestroy", config); }

FcPattern *FcPatternCreate() {
    return forward<&FcPatternCreate>(fontconfig, "FcPatternCreate", static_cast<FcPattern *>(nullptr));
}

void FcPatternDestroy(FcPattern *p) { forward_void<&FcPatternDestroy>(fontconfig, "FcPatternDestroy", p); }

FcBool FcPatternAddString(FcPattern *p, const char *object, const FcChar8 *s) {
    return forward<&FcPatternAddString>(fontconfig, "FcPatternAddString", FcBool{FcFalse}, p, object, s);
}

FcBool FcPatternAddBool(FcPattern *p, const char *object, FcBool b) {
    return forward<&FcPatternAddBool>(fontconfig, "FcPatternAddBool", FcBool{FcFalse}, p, object, b);
}

FcBool FcConfigSubstitute(FcConfig *config, FcPattern *p, FcMatchKind kind) {
    return forward<&FcConfigSubstitute>(fontconfig, "FcConfigSubstitute", FcBool{FcFalse}, config, p, kind);
}

void FcDefaultSubstitute(FcPattern *p) { forward_void<&FcDefaultSubstitute>(fontconfig, "FcDefaultSubstitute", p); }

FcPattern *FcFontMatch(FcConfig *config, FcPattern *p, FcResult *result) {
    return forward<&FcFontMatch>(fontconfig, "FcFontMatch", static_cast<FcPattern *>(nullptr), config, p, result);
}

// FcResultNoMatch sends find_system_font down its failure path, where *s is not used.
FcResult FcPatternGetString(const FcPattern *p, const char *object, int n, FcChar8 **s) {
    return forward<&FcPatternGetString>(fontconfig, "FcPatternGetString", FcResultNoMatch, p, object, n, s);
}

// Here the same value makes find_system_font settle on face 0.
FcResult FcPatternGetInteger(const FcPattern *p, const char *object, int n, int *i) {
    return forward<&FcPatternGetInteger>(fontconfig, "FcPatternGetInteger", FcResultNoMatch, p, object, n, i);
}

}  // extern "C"

// Configurations and patterns must be destroyed before this. find_system_font keeps its own as
// locals and returns a copied path, so a FontFile stays usable after the unload.
void plat::unload_fontconfig() {
    if (!fontconfig.loaded()) return;
    // Its own caches and tables would otherwise stay behind, unreachable.
    forward_void<&FcFini>(fontconfig, "FcFini");
    // Comes last, since FcFini is itself code inside the library.
    fontconfig.close();
}
