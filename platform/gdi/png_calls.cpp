// The libpng functions the layer calls, loaded with the first picture read
// or written: only the virtual device and the tools need them.
#include <png.h>

#include "core/lazy_library.h"

using plat::LazyFunction;

namespace {
plat::LazyLibrary libpng(VOLTRIM_PNG_SONAME);
}  // namespace

extern "C" {

int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
    static LazyFunction<decltype(png_image_begin_read_from_memory)> real(libpng, "png_image_begin_read_from_memory");
    return real.call_or(0, image, memory, size);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void *buffer, png_int_32 stride,
                          void *colormap) {
    static LazyFunction<decltype(png_image_finish_read)> real(libpng, "png_image_finish_read");
    return real.call_or(0, image, background, buffer, stride, colormap);
}

void png_image_free(png_imagep image) {
    static LazyFunction<decltype(png_image_free)> real(libpng, "png_image_free");
    real.call(image);
}

int png_image_write_to_memory(png_imagep image, void *memory, png_alloc_size_t *memory_bytes, int convert_to_8bit,
                              const void *buffer, png_int_32 stride, const void *colormap) {
    static LazyFunction<decltype(png_image_write_to_memory)> real(libpng, "png_image_write_to_memory");
    return real.call_or(0, image, memory, memory_bytes, convert_to_8bit, buffer, stride, colormap);
}

// The build's icon tool writes its file itself.
int png_image_write_to_file(png_imagep image, const char *path, int convert_to_8bit, const void *buffer,
                            png_int_32 stride, const void *colormap) {
    static LazyFunction<decltype(png_image_write_to_file)> real(libpng, "png_image_write_to_file");
    return real.call_or(0, image, path, convert_to_8bit, buffer, stride, colormap);
}

}  // extern "C"
