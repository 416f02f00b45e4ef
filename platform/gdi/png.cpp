/*
 * Turns part of a surface into an RGB PNG file, enlarged by a whole factor, and a PNG file back
 * into a surface. Both directions pass through a packed buffer of three bytes a pixel, red first,
 * and both check the picture's size before allocating that buffer. A failure is reported by the
 * return value, with the reason left in `error`. The image struct is released by hand on the paths
 * that give up between libpng calls.
 */
#include "gdi/png.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "files/read_file.h"
#include "files/safe_write.h"

namespace plat {

namespace {

// Neither side of a picture a person could want, nor one libpng accepts by
// default, is anywhere near these; they keep a bad scale or a hostile file
// from asking for gigabytes.
constexpr int64_t kMaxSide = 65535;
// 33,554,432 pixels, so the RGB buffer stays within 96 MiB. The side limit alone would not do:
// 65535 x 65535 passes it but needs over 12 GB.
constexpr int64_t kMaxPixels = int64_t{1} << 25;
// A PNG of kMaxPixels compresses to far less than this.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

std::string describe(const Rect &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// libpng's simplified calls expect the struct zeroed and its version set before the first of them
// sees it.
png_image fresh_image() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool write_png(const std::string &path, const Surface &s, const Rect &area, int scale, std::string &error) {
    const std::string where = "cannot write PNG '" + path + "': ";
    if (scale < 1 || scale > kPngMaxScale) {
        error = where + "scale " + std::to_string(scale) + " is not between 1 and " + std::to_string(kPngMaxScale);
        return false;
    }
    // An area that sticks out is refused, not clipped: 0,0 to 12,5 on a 10 x 10 surface intersects
    // to 0,0 to 10,5, which differs from what was asked. Past this check the row pointers below
    // stay inside the surface.
    if (area.empty() || area.intersected(s.bounds()) != area) {
        error = where + "area " + describe(area) + " is not a part of the " + std::to_string(s.width()) + " x " +
                std::to_string(s.height()) + " surface";
        return false;
    }
    const int64_t w = int64_t{area.width()} * scale, h = int64_t{area.height()} * scale;
    // The sides are tested first, so the 64-bit product is formed from values of at most 65535 and
    // cannot overflow.
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        error = where + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        return false;
    }

    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(h));
    for (int y = 0; y < area.height(); ++y) {
        // The first of the `scale` output rows made from source row y; at scale 3, source row 2
        // starts at output row 6. It is widened pixel by pixel, then copied into the rows below
        // it.
        uint8_t *first = rgb.data() + stride * static_cast<size_t>(y) * scale;
        uint8_t *out = first;
        const Pixel *in = s.row(area.top + y) + area.left;
        for (int x = 0; x < area.width(); ++x) {
            for (int i = 0; i < scale; ++i) {
                *out++ = static_cast<uint8_t>(in[x] >> 16);
                *out++ = static_cast<uint8_t>(in[x] >> 8);
                *out++ = static_cast<uint8_t>(in[x]);
            }
        }
        for (int i = 1; i < scale; ++i) std::memcpy(first + stride * i, first, stride);
    }

    png_image image = fresh_image();
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // Encoded in memory, then written beside the target and renamed over it:
    // libpng's own file writer removes the target when a write fails.
    png_alloc_size_t size = 0;
    // With no memory to write to, this pass just reports how many bytes the encoded picture takes;
    // the next call does the writing.
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), static_cast<png_int_32>(stride), nullptr)) {
        error = where + image.message;
        png_image_free(&image);
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), static_cast<png_int_32>(stride),
                                   nullptr)) {
        error = where + image.message;
        png_image_free(&image);
        return false;
    }
    bytes.resize(size);
    std::string why;
    if (!write_file_safely(path, bytes, why)) {
        error = "cannot write PNG " + why;
        return false;
    }
    return true;
}

std::optional<Surface> read_png(const std::string &path, std::string &error) {
    const std::string where = "cannot read PNG '" + path + "': ";
    std::string why;
    const auto bytes = read_regular_file(path, kMaxFileBytes, why);
    if (!bytes) {
        error = "cannot read PNG " + why;
        return std::nullopt;
    }
    png_image image = fresh_image();
    // Parses the header and keeps reading from `bytes` later, so that buffer has to outlive
    // png_image_finish_read().
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
        error = where + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    const int64_t w = image.width, h = image.height;
    // The sizes come from the file's header, so they are checked before they decide an allocation.
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        error = where + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> rgb(stride * static_cast<size_t>(h));
    const png_color white{255, 255, 255};
    // The output format has no alpha channel, so transparent parts are composed onto white.
    if (!png_image_finish_read(&image, &white, rgb.data(), static_cast<png_int_32>(stride), nullptr)) {
        error = where + image.message;
        png_image_free(&image);
        return std::nullopt;
    }

    Surface out(static_cast<int>(w), static_cast<int>(h));
    for (int y = 0; y < out.height(); ++y) {
        const uint8_t *in = rgb.data() + stride * static_cast<size_t>(y);
        Pixel *px = out.row(y);
        for (int x = 0; x < out.width(); ++x, in += 3) px[x] = (Pixel{in[0]} << 16) | (Pixel{in[1]} << 8) | in[2];
    }
    return out;
}

}  // namespace plat
