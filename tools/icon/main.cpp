// Draws the desktop icon from the gauge's own battery image: the battery
// without its plug, scaled up on a square, transparent around it.
//
//   voltrim-icon BAT.bmp OUT.png
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "gdi/dib.h"

namespace {

// With kScale this limits the battery to 32 by 32 source pixels, since 32 * 4 = 128.
constexpr int kSize = 128;        // pixels of the square icon
constexpr int kFirstColumn = 10;  // the battery's terminal; the plug is left of it
constexpr int kScale = 4;

// The white that is outside the battery's frame, reached from the edges.
std::vector<bool> outside(const plat::Surface &s, int left) {
    // Cells count from column `left`, so the result has w columns, not the surface's width, and
    // the caller must index it with the same w.
    const int w = s.width() - left, h = s.height();
    std::vector<bool> out(static_cast<size_t>(w * h), false);
    const auto cell = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    // A flood fill with its own stack, seeded from all four edges. Only direct neighbours are
    // pushed, so white cannot leak through a frame whose pixels touch just at their corners.
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < w; ++x) todo.push_back({x, 0}), todo.push_back({x, h - 1});
    for (int y = 0; y < h; ++y) todo.push_back({0, y}), todo.push_back({w - 1, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // Neighbours are pushed unchecked and range-tested here, before cell() is used. The test
        // for cells already marked is what makes the loop end.
        if (x < 0 || y < 0 || x >= w || y >= h || out[cell(x, y)]) continue;
        if ((s.row(y)[left + x] & 0xFFFFFF) != 0xFFFFFF) continue;
        out[cell(x, y)] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: voltrim-icon BAT.bmp OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    const auto bat = plat::decode_dib(bytes, &why);
    if (!bat || bat->width() <= kFirstColumn || (bat->width() - kFirstColumn) * kScale > kSize ||
        bat->height() * kScale > kSize) {
        std::fprintf(stderr, "voltrim-icon: %s: %s\n", argv[1], bat ? "not the battery image" : why.c_str());
        return 1;
    }
    const int w = bat->width() - kFirstColumn, h = bat->height();
    const std::vector<bool> clear = outside(*bat, kFirstColumn);
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 0);
    // Centres the picture: a 30 by 20 battery becomes 120 by 80, with left = 4 and top = 24.
    const int left = (kSize - w * kScale) / 2, top = (kSize - h * kScale) / 2;
    for (int y = 0; y < h * kScale; ++y)
        for (int x = 0; x < w * kScale; ++x) {
            // Integer division repeats each source pixel over a 4 by 4 block, so edges stay sharp:
            // x = 0 to 3 all read column 0.
            const int sx = x / kScale, sy = y / kScale;
            // Skipped pixels keep the buffer's zeros, alpha included, and so stay transparent.
            // White enclosed by the frame is not marked and is drawn opaque.
            if (clear[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)]) continue;
            const plat::Pixel p = bat->row(sy)[kFirstColumn + sx];
            uint8_t *o = &rgba[(static_cast<size_t>(top + y) * kSize + static_cast<size_t>(left + x)) * 4];
            o[0] = static_cast<uint8_t>(p >> 16), o[1] = static_cast<uint8_t>(p >> 8), o[2] = static_cast<uint8_t>(p);
            o[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    // The stride is given in components, here one byte each: 128 * 4 = 512 a row.
    if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), kSize * 4, nullptr)) {
        std::fprintf(stderr, "voltrim-icon: cannot write %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
