// The fontconfig functions the layer calls, loaded with the first lookup of
// a system font.
#include <fontconfig/fontconfig.h>

#include "core/lazy_library.h"
#include "libraries.h"

using plat::LazyFunction;

namespace {
// Shared by all the wrappers below and closed by unload_fontconfig.
plat::LazyLibrary fontconfig(VOLTRIM_FONTCONFIG_SONAME);
}  // namespace

extern "C" {

FcConfig *FcInitLoadConfigAndFonts() {
    static LazyFunction<decltype(FcInitLoadConfigAndFonts)> real(fontconfig, "FcInitLoadConfigAndFonts");
    return real.call_or(nullptr);
}

void FcConfigDestroy(FcConfig *config) {
    static LazyFunction<decltype(FcConfigDestroy)> real(fontconfig, "FcConfigDestroy");
    real.call(config);
}

FcPattern *FcPatternCreate() {
    static LazyFunction<decltype(FcPatternCreate)> real(fontconfig, "FcPatternCreate");
    return real.call_or(nullptr);
}

void FcPatternDestroy(FcPattern *p) {
    static LazyFunction<decltype(FcPatternDestroy)> real(fontconfig, "FcPatternDestroy");
    real.call(p);
}

FcBool FcPatternAddString(FcPattern *p, const char *object, const FcChar8 *s) {
    static LazyFunction<decltype(FcPatternAddString)> real(fontconfig, "FcPatternAddString");
    return real.call_or(FcBool{FcFalse}, p, object, s);
}

FcBool FcPatternAddBool(FcPattern *p, const char *object, FcBool b) {
    static LazyFunction<decltype(FcPatternAddBool)> real(fontconfig, "FcPatternAddBool");
    return real.call_or(FcBool{FcFalse}, p, object, b);
}

FcBool FcConfigSubstitute(FcConfig *config, FcPattern *p, FcMatchKind kind) {
    static LazyFunction<decltype(FcConfigSubstitute)> real(fontconfig, "FcConfigSubstitute");
    return real.call_or(FcBool{FcFalse}, config, p, kind);
}

void FcDefaultSubstitute(FcPattern *p) {
    static LazyFunction<decltype(FcDefaultSubstitute)> real(fontconfig, "FcDefaultSubstitute");
    real.call(p);
}

FcPattern *FcFontMatch(FcConfig *config, FcPattern *p, FcResult *result) {
    static LazyFunction<decltype(FcFontMatch)> real(fontconfig, "FcFontMatch");
    return real.call_or(nullptr, config, p, result);
}

FcResult FcPatternGetString(const FcPattern *p, const char *object, int n, FcChar8 **s) {
    static LazyFunction<decltype(FcPatternGetString)> real(fontconfig, "FcPatternGetString");
    return real.call_or(FcResultNoMatch, p, object, n, s);
}

FcResult FcPatternGetInteger(const FcPattern *p, const char *object, int n, int *i) {
    static LazyFunction<decltype(FcPatternGetInteger)> real(fontconfig, "FcPatternGetInteger");
    return real.call_or(FcResultNoMatch, p, object, n, i);
}

}  // extern "C"

void plat::unload_fontconfig() {
    if (!fontconfig.loaded()) return;
    // Its own caches and tables would otherwise stay behind, unreachable.
    static LazyFunction<decltype(FcFini)> real(fontconfig, "FcFini");
    real.call();
    fontconfig.close();
}
