// The libpng functions the layer calls, loaded with the first picture read
// or written: only the virtual device and the tools need them.
#include <png.h>

#include "core/lazy_library.h"

using plat::forward;
using plat::forward_void;

namespace {
plat::LazyLibrary libpng(VOLTRIM_PNG_SONAME);
}  // namespace

extern "C" {

int png_image_begin_read_from_file(png_imagep image, const char *path) {
    return forward<&png_image_begin_read_from_file>(libpng, "png_image_begin_read_from_file", 0, image, path);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void *buffer, png_int_32 stride,
                          void *colormap) {
    return forward<&png_image_finish_read>(libpng, "png_image_finish_read", 0, image, background, buffer, stride,
                                           colormap);
}

void png_image_free(png_imagep image) { forward_void<&png_image_free>(libpng, "png_image_free", image); }

int png_image_write_to_file(png_imagep image, const char *path, int convert_to_8bit, const void *buffer,
                            png_int_32 stride, const void *colormap) {
    return forward<&png_image_write_to_file>(libpng, "png_image_write_to_file", 0, image, path, convert_to_8bit, buffer,
                                             stride, colormap);
}

}  // extern "C"
