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

// What the headers say about the image.
struct Header {
    size_t info = 0;                      // where the info header starts
    std::optional<uint64_t> bits_offset;  // where the file header puts the pixels
    uint32_t size = 0;                    // of the info header
    int width = 0;
    int height = 0;
    bool top_down = false;
    uint16_t bits = 0;
    uint32_t colours_used = 0;
};

// The file header, if there is one, and the info header: what is wrong with
// them, or nothing.
std::string read_header(std::span<const uint8_t> bytes, Header &h) {
    // With a file header the bits sit where it says; without one they follow
    // the palette directly.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (bytes.size() < kFileHeaderSize) return "file header truncated";
        h.info = kFileHeaderSize;
        h.bits_offset = u32(bytes, 10);
    }
    const size_t info = h.info;
    if (bytes.size() < info + 4) return "info header truncated";

    h.size = u32(bytes, info);
    if (h.size != 40 && h.size != 108 && h.size != 124)
        return "info header size " + std::to_string(h.size) + " is not 40, 108 or 124";
    if (bytes.size() - info < h.size) return "info header truncated";
    const int64_t width = s32(bytes, info + 4);
    const int64_t height = s32(bytes, info + 8);
    const uint16_t planes = u16(bytes, info + 12);
    h.bits = u16(bytes, info + 14);
    const uint32_t compression = u32(bytes, info + 16);
    h.colours_used = u32(bytes, info + 32);

    if (planes != 1) return "planes " + std::to_string(planes) + ", not 1";
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24)
        return "depth " + std::to_string(h.bits) + " bits per pixel is not 1, 4, 8 or 24";
    if (compression != 0) return "compression " + std::to_string(compression) + " is not BI_RGB";

    h.top_down = height < 0;
    const int64_t rows = h.top_down ? -height : height;
    if (width <= 0 || rows == 0 || width > kDibMaxSide || rows > kDibMaxSide || width * rows > kDibMaxPixels)
        return "size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(rows);
    return {};
}

// The colour table that follows the info header (none at 24 bits), and in
// `end` where it ends: what is wrong with it, or nothing.
std::string read_palette(std::span<const uint8_t> bytes, const Header &h, std::vector<Pixel> &palette, uint64_t &end) {
    // Paletted depths need their table; a 24-bit image may carry an unused
    // one, which only has to be skipped.
    const uint64_t full = h.bits <= 8 ? (uint64_t{1} << h.bits) : 256;
    const uint64_t entries = h.colours_used != 0 ? h.colours_used : (h.bits <= 8 ? full : 0);
    if (entries > full) return "palette of " + std::to_string(entries) + " entries is too large";
    const uint64_t at = h.info + h.size;
    end = at + entries * 4;
    if (end > bytes.size()) return "palette truncated";
    if (h.bits > 8) return {};
    palette.reserve(entries);
    for (uint64_t i = 0; i < entries; ++i) {
        const size_t entry = at + i * 4;  // blue, green, red, unused
        palette.push_back((Pixel{bytes[entry + 2]} << 16) | (Pixel{bytes[entry + 1]} << 8) | bytes[entry]);
    }
    return {};
}

// One stored row of pixels into `px`: what is wrong with it, or nothing.
std::string read_row(std::span<const uint8_t> row, const Header &h, const std::vector<Pixel> &palette, int y,
                     Pixel *px) {
    for (int x = 0; x < h.width; ++x) {
        if (h.bits == 24) {
            const size_t at = static_cast<size_t>(x) * 3;
            px[x] = (Pixel{row[at + 2]} << 16) | (Pixel{row[at + 1]} << 8) | row[at];
            continue;
        }
        const size_t bit = static_cast<size_t>(x) * h.bits;
        const unsigned shift = 8 - h.bits - bit % 8;  // leftmost pixel in the high bits
        const unsigned index = (row[bit / 8] >> shift) & ((1u << h.bits) - 1);
        if (index >= palette.size())
            return "pixel " + std::to_string(x) + "," + std::to_string(y) + " uses palette entry " +
                   std::to_string(index) + " of " + std::to_string(palette.size());
        px[x] = palette[index];
    }
    return {};
}

// The image from checked headers and palette: what is wrong with its
// pixels, or nothing.
std::string read_pixels(std::span<const uint8_t> bytes, const Header &h, const std::vector<Pixel> &palette,
                        uint64_t palette_end, std::optional<Surface> &out) {
    const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    const uint64_t start = h.bits_offset.value_or(palette_end);
    if (start < palette_end) return "pixel offset " + std::to_string(start) + " lies inside the headers";
    if (start > bytes.size() || bytes.size() - start < stride * static_cast<uint64_t>(h.height))
        return "pixel data truncated";

    // Only black then white reads as the device's own monochrome; any other
    // two colours, white then black too, stay the colours they name.
    const bool mono =
        h.bits == 1 && !palette.empty() && palette[0] == kBlack && (palette.size() < 2 || palette[1] == kWhite);

    out.emplace(h.width, h.height, mono);
    for (int y = 0; y < h.height; ++y) {
        const int stored = h.top_down ? y : h.height - 1 - y;
        const std::span<const uint8_t> row = bytes.subspan(start + stride * static_cast<uint64_t>(stored), stride);
        if (std::string fault = read_row(row, h, palette, y, out->row(y)); !fault.empty()) return fault;
    }
    return {};
}

}  // namespace

std::optional<Surface> decode_dib(std::span<const uint8_t> bytes, std::string *why) {
    Header h;
    std::vector<Pixel> palette;
    uint64_t palette_end = 0;
    std::optional<Surface> out;
    std::string fault = read_header(bytes, h);
    if (fault.empty()) fault = read_palette(bytes, h, palette, palette_end);
    if (fault.empty()) fault = read_pixels(bytes, h, palette, palette_end, out);
    if (fault.empty()) return out;
    if (why) *why = std::move(fault);
    return std::nullopt;
}

}  // namespace plat
