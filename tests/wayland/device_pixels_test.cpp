// The program's pixels on device pixels at whole and fractional scales: only
// the program's own colours, each pixel a block of the nearest whole number
// of device pixels, and the damage of a change covering every device pixel it
// touched.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "device_pixels.h"

namespace {

using plat::Rect;
using plat::Size;

struct Case {
    uint32_t scale120;
};

class Enlarge : public testing::TestWithParam<Case> {};

// Where pixel (x, y) of a row-major picture `width` wide lies.
size_t index(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

TEST_P(Enlarge, OnlyTheProgramsColoursInBlocksOfTheNearestSize) {
    // A checkerboard of distinct colours: any blend or shift shows.
    const Size size{46, 24};
    std::vector<plat::Pixel> from(static_cast<size_t>(size.width * size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            from[index(x, y, size.width)] = static_cast<plat::Pixel>(0x010000 * x + 0x000100 * y + 7);
    const uint32_t s = GetParam().scale120;
    const Size device{plat::wayland::device_length(size.width, s), plat::wayland::device_length(size.height, s)};
    std::vector<uint32_t> to(static_cast<size_t>(device.width * device.height), 0xDEADBEEF);
    plat::wayland::enlarge(from.data(), size, to.data(), device);

    const std::set<uint32_t> own(from.begin(), from.end());
    for (const uint32_t p : to) ASSERT_TRUE(own.count(p)) << "a colour not the program's: " << std::hex << p;
    // Along the first row: each program pixel's run of device pixels is
    // the scale rounded down or up, and they come in order.
    const double scale = s / 120.0;
    int x = 0;
    for (int source = 0; source < size.width; ++source) {
        int run = 0;
        while (x < device.width && to[static_cast<size_t>(x)] == from[static_cast<size_t>(source)]) ++x, ++run;
        EXPECT_GE(run, static_cast<int>(scale)) << "pixel " << source;
        EXPECT_LE(run, static_cast<int>(scale) + 1) << "pixel " << source;
    }
    EXPECT_EQ(x, device.width) << "device pixels left over";
}

TEST_P(Enlarge, DamageCoversEveryDevicePixelOfTheChange) {
    const Size size{46, 24};
    const uint32_t s = GetParam().scale120;
    const Size device{plat::wayland::device_length(size.width, s), plat::wayland::device_length(size.height, s)};
    const Rect change{10, 5, 13, 9};
    std::vector<plat::Pixel> from(static_cast<size_t>(size.width * size.height), 1);
    for (int y = change.top; y < change.bottom; ++y)
        for (int x = change.left; x < change.right; ++x) from[index(x, y, size.width)] = 2;
    std::vector<uint32_t> to(static_cast<size_t>(device.width * device.height));
    plat::wayland::enlarge(from.data(), size, to.data(), device);
    Rect changed;
    for (int y = 0; y < device.height; ++y)
        for (int x = 0; x < device.width; ++x)
            if (to[index(x, y, device.width)] == 2) changed = changed.united({x, y, x + 1, y + 1});
    const Rect damage = plat::wayland::device_area(change, size, device);
    EXPECT_EQ(damage.intersected(changed), changed) << "a changed device pixel left out of the damage";
    // No more than a device pixel more on each side.
    EXPECT_LE(damage.width(), changed.width() + 2);
    EXPECT_LE(damage.height(), changed.height() + 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, Enlarge, testing::Values(Case{120}, Case{150}, Case{180}, Case{210}, Case{240}),
                         [](const auto &info) { return "scale120_" + std::to_string(info.param.scale120); });

}  // namespace
