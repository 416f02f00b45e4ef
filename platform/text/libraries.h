// FreeType and fontconfig are loaded with the first text (see
// core/lazy_library.h); these unload them again, for a program whose last
// menu or box has closed. Nothing of them may be in use.
#pragma once

namespace plat {

void unload_freetype();
void unload_fontconfig();

}  // namespace plat
