#include "gdi/dib.h"

#include <array>
#include <vector>

namespace plat {

namespace {

constexpr size_t kFileHeaderSize = 14;

uint16_t u16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}
int32_t s32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(u32(b, at)); }

std::optional<Surface> refuse(std::string *why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// The fields of the info header that decoding needs.
struct Header {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows run top-down
    uint16_t planes = 0;
    uint16_t bits = 0;
    uint32_t compression = 0;
    uint32_t colours_used = 0;
};

}  // namespace

std::optional<Surface> decode_dib(std::span<const uint8_t> bytes, std::string *why) {
    // With a file header the bits sit where it says; without one they follow
    // the palette directly.
    size_t info = 0;
    std::optional<uint64_t> bits_offset;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (bytes.size() < kFileHeaderSize) return refuse(why, "file header truncated");
        info = kFileHeaderSize;
        bits_offset = u32(bytes, 10);
    }
    if (bytes.size() < info + 4) return refuse(why, "info header truncated");

    Header h;
    h.size = u32(bytes, info);
    if (h.size != 40 && h.size != 108 && h.size != 124)
        return refuse(why, "info header size " + std::to_string(h.size) + " is not 40, 108 or 124");
    if (bytes.size() - info < h.size) return refuse(why, "info header truncated");
    h.width = s32(bytes, info + 4);
    h.height = s32(bytes, info + 8);
    h.planes = u16(bytes, info + 12);
    h.bits = u16(bytes, info + 14);
    h.compression = u32(bytes, info + 16);
    h.colours_used = u32(bytes, info + 32);

    if (h.planes != 1) return refuse(why, "planes " + std::to_string(h.planes) + ", not 1");
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24)
        return refuse(why, "depth " + std::to_string(h.bits) + " bits per pixel is not 1, 4, 8 or 24");
    if (h.compression != 0) return refuse(why, "compression " + std::to_string(h.compression) + " is not BI_RGB");

    const bool top_down = h.height < 0;
    const int64_t rows = top_down ? -h.height : h.height;
    if (h.width <= 0 || rows == 0 || h.width > kDibMaxSide || rows > kDibMaxSide || h.width * rows > kDibMaxPixels)
        return refuse(why, "size " + std::to_string(h.width) + " x " + std::to_string(h.height) + " is out of range");
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(rows);

    // Paletted depths need their table; a 24-bit image may carry an unused
    // one, which only has to be skipped.
    const uint64_t full = h.bits <= 8 ? (uint64_t{1} << h.bits) : 256;
    const uint64_t entries = h.colours_used != 0 ? h.colours_used : (h.bits <= 8 ? full : 0);
    if (entries > full) return refuse(why, "palette of " + std::to_string(entries) + " entries is too large");
    const uint64_t palette_at = info + h.size;
    const uint64_t palette_end = palette_at + entries * 4;
    if (palette_end > bytes.size()) return refuse(why, "palette truncated");

    std::vector<Pixel> palette;
    if (h.bits <= 8) {
        palette.reserve(entries);
        for (uint64_t i = 0; i < entries; ++i) {
            const size_t at = palette_at + i * 4;  // blue, green, red, unused
            palette.push_back((Pixel{bytes[at + 2]} << 16) | (Pixel{bytes[at + 1]} << 8) | bytes[at]);
        }
    }

    const uint64_t stride = (static_cast<uint64_t>(width) * h.bits + 31) / 32 * 4;
    const uint64_t start = bits_offset.value_or(palette_end);
    if (start < palette_end) return refuse(why, "pixel offset " + std::to_string(start) + " lies inside the headers");
    if (start > bytes.size() || bytes.size() - start < stride * static_cast<uint64_t>(height))
        return refuse(why, "pixel data truncated");

    // Only black then white reads as the device's own monochrome; any other
    // two colours, white then black too, stay the colours they name.
    const bool mono =
        h.bits == 1 && !palette.empty() && palette[0] == kBlack && (palette.size() < 2 || palette[1] == kWhite);

    Surface out(width, height, mono);
    for (int y = 0; y < height; ++y) {
        const int stored = top_down ? y : height - 1 - y;
        const std::span<const uint8_t> row = bytes.subspan(start + stride * static_cast<uint64_t>(stored), stride);
        Pixel *px = out.row(y);
        for (int x = 0; x < width; ++x) {
            if (h.bits == 24) {
                const size_t at = static_cast<size_t>(x) * 3;
                px[x] = (Pixel{row[at + 2]} << 16) | (Pixel{row[at + 1]} << 8) | row[at];
                continue;
            }
            const size_t bit = static_cast<size_t>(x) * h.bits;
            const unsigned shift = 8 - h.bits - bit % 8;  // leftmost pixel in the high bits
            const unsigned index = (row[bit / 8] >> shift) & ((1u << h.bits) - 1);
            if (index >= palette.size())
                return refuse(why, "pixel " + std::to_string(x) + "," + std::to_string(y) + " uses palette entry " +
                                       std::to_string(index) + " of " + std::to_string(palette.size()));
            px[x] = palette[index];
        }
    }
    return out;
}

}  // namespace plat
