// Tiny bitmaps built byte by byte, so each decoding case states its own
// header and a malformed one is a good one with a field changed.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

struct TinyBmp {
    int width = 0;
    int height = 0;  // negative: rows stored top-down
    int bits = 0;
    std::vector<uint32_t> palette;            // 0x00RRGGBB
    std::vector<std::vector<uint32_t>> rows;  // top row first: palette indices, or 0x00RRGGBB at 24 bits
    bool file_header = true;
    uint32_t header_size = 40;
    uint32_t colours_used = 0;  // as written; 0 means the full table

    static void put(std::vector<uint8_t> &out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    uint32_t stride() const { return (static_cast<uint32_t>(width) * bits + 31) / 32 * 4; }

    std::vector<uint8_t> bytes() const {
        const int rows_count = height < 0 ? -height : height;
        const uint32_t headers = (file_header ? 14 : 0) + header_size + 4 * static_cast<uint32_t>(palette.size());
        std::vector<uint8_t> out;
        if (file_header) {
            out.push_back('B');
            out.push_back('M');
            put(out, headers + stride() * rows_count, 4);
            put(out, 0, 4);
            put(out, headers, 4);
        }
        put(out, header_size, 4);
        put(out, static_cast<uint32_t>(width), 4);
        put(out, static_cast<uint32_t>(height), 4);
        put(out, 1, 2);
        put(out, static_cast<uint32_t>(bits), 2);
        put(out, 0, 4);  // BI_RGB
        put(out, stride() * rows_count, 4);
        put(out, 2835, 4);
        put(out, 2835, 4);
        put(out, colours_used, 4);
        put(out, 0, 4);
        out.resize(out.size() + (header_size - 40), 0);  // later header forms: fields decoding ignores
        for (uint32_t c : palette) put(out, c, 4);       // blue, green, red, 0
        for (int i = 0; i < rows_count; ++i) {
            const auto &row = rows[height < 0 ? i : rows_count - 1 - i];
            std::vector<uint8_t> packed(stride(), 0);
            for (int x = 0; x < width; ++x) {
                if (bits == 24) {
                    for (int b = 0; b < 3; ++b) packed[x * 3 + b] = static_cast<uint8_t>(row[x] >> (8 * b));
                } else {
                    const int bit = x * bits;
                    packed[bit / 8] |= static_cast<uint8_t>(row[x] << (8 - bits - bit % 8));
                }
            }
            out.insert(out.end(), packed.begin(), packed.end());
        }
        return out;
    }
};

inline void set32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void set16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace test
