/*
 * Asks fontconfig for the font file that best fits a sans-serif request and hands back its path
 * and face index. find_system_font loads a configuration, builds a pattern, has it completed and
 * then matched; each failure returns nullopt with the reason in why. The configuration and both
 * patterns are held by unique_ptrs, so every way out destroys them.
 */
#include "font_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace plat {

namespace {

struct ConfigFree {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};
struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigFree>;
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8 *fc_text(const char *s) { return reinterpret_cast<const FcChar8 *>(s); }

}  // namespace

std::optional<FontFile> find_system_font(std::string &why) {
    // A configuration of our own rather than fontconfig's process-wide one,
    // so the lookup reads the environment as it is at first use.
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) {
        why = "fontconfig could not load its configuration";
        return std::nullopt;
    }
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        why = "fontconfig is out of memory";
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, fc_text("sans-serif"));
    FcPatternAddString(pattern.get(), FC_FAMILY, fc_text("DejaVu Sans"));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: FcFontMatch expects a pattern that the
    // configuration's rules and the defaults have already completed.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8 *file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        why = "fontconfig knows no sans-serif font (is fonts-dejavu-core installed?)";
        return std::nullopt;
    }
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // file points into match, so the path is copied here, before match is destroyed on return.
    return FontFile{reinterpret_cast<const char *>(file), index};
}

}  // namespace plat
