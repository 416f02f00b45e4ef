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

int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
    return forward<&png_image_begin_read_from_memory>(libpng, "png_image_begin_read_from_memory", 0, image, memory,
                                                      size);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void *buffer, png_int_32 stride,
                          void *colormap) {
    return forward<&png_image_finish_read>(libpng, "png_image_finish_read", 0, image, background, buffer, stride,
                                           colormap);
}

void png_image_free(png_imagep image) { forward_void<&png_image_free>(libpng, "png_image_free", image); }

int png_image_write_to_memory(png_imagep image, void *memory, png_alloc_size_t *memory_bytes, int convert_to_8bit,
                              const void *buffer, png_int_32 stride, const void *colormap) {
    return forward<&png_image_write_to_memory>(libpng, "png_image_write_to_memory", 0, image, memory, memory_bytes,
                                               convert_to_8bit, buffer, stride, colormap);
}

// The build's icon tool writes its file itself.
int png_image_write_to_file(png_imagep image, const char *path, int convert_to_8bit, const void *buffer,
                            png_int_32 stride, const void *colormap) {
    return forward<&png_image_write_to_file>(libpng, "png_image_write_to_file", 0, image, path, convert_to_8bit, buffer,
                                             stride, colormap);
}

}  // extern "C"
