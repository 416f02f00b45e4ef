/*
 * Turns parsed art into the bytes of an uncompressed palette bitmap. All sizes are worked out
 * first because the headers carry them; then headers, palette and pixel rows are appended in file
 * order, with multi-byte numbers going through the little-endian helpers.
 */
#include "bmp_writer.h"

namespace bmpart {

namespace {

void put16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encode_bmp(const Art &art) {
    // Rounds a row's bits up to whole 32-bit words: 46 pixels at 4 bits are 184 bits, (184 + 31) /
    // 32 = 6 words, so 24 bytes.
    const uint32_t stride = (static_cast<uint32_t>(art.width) * art.bits + 31) / 32 * 4;
    const uint32_t image = stride * static_cast<uint32_t>(art.height);
    const uint32_t colours = static_cast<uint32_t>(art.palette.size());
    const uint32_t offset = 14 + 40 + 4 * colours;

    std::vector<uint8_t> out;
    out.reserve(offset + image);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image);
    put32(out, 0);  // reserved
    put32(out, offset);

    put32(out, 40);
    put32(out, static_cast<uint32_t>(art.width));
    put32(out, static_cast<uint32_t>(art.height));  // positive: bottom-up
    put16(out, 1);                                  // planes
    put16(out, static_cast<uint32_t>(art.bits));
    put32(out, 0);  // BI_RGB
    put32(out, image);
    put32(out, 0);  // no resolution: a screen bitmap
    put32(out, 0);
    put32(out, colours);
    put32(out, 0);  // all colours important

    for (const Colour &c : art.palette) {
        out.push_back(static_cast<uint8_t>(c.rgb));
        out.push_back(static_cast<uint8_t>(c.rgb >> 8));
        out.push_back(static_cast<uint8_t>(c.rgb >> 16));
        out.push_back(0);
    }

    for (int y = art.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < art.width; ++x) {
            const size_t bit = static_cast<size_t>(x) * art.bits;
            // The leftmost pixel takes the highest bits of its byte: at 4 bits, x = 1 starts at
            // bit 4 and shifts by 8 - 4 - 4 = 0. An index must fit in the depth, or it would run
            // into its neighbour's bits.
            row[bit / 8] |= static_cast<uint8_t>(art.at(x, y) << (8 - art.bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace bmpart
