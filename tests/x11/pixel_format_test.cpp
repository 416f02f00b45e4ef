/*
 * Checks that a visual's three channel masks and its depth are enough to tell whether 0xRRGGBB
 * pixels count as native, and to convert them to the visual's own layout.
 */
#include <gtest/gtest.h>

#include "pixel_format.h"

namespace plat::x11 {
namespace {

struct FormatCase {
    const char *what;
    uint32_t red, green, blue;
    int depth;
    // Matching masks are not enough: argb32 has those of rgb24 but depth 32, and its pixels still
    // need the opaque top byte.
    bool native;
    Pixel in;
    uint32_t out;
};
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.what; }

class PixelFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormatTest, Converts) {
    const FormatCase &c = GetParam();
    PixelFormat format(c.red, c.green, c.blue, c.depth);
    EXPECT_EQ(format.native(), c.native);
    EXPECT_EQ(format.convert(c.in), c.out) << std::hex << "got 0x" << format.convert(c.in) << " want 0x" << c.out;
}

// Channels are scaled to the width of their mask. Grey 0x80 becomes 16 of 31 and 32 of 63 in
// rgb565, hence 0x8410; in rgb30 it becomes 0x202, not 0x200, just as 0xFF reaches the full 0x3FF.
INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelFormatTest,
    ::testing::Values(FormatCase{"rgb24", 0xFF0000, 0x00FF00, 0x0000FF, 24, true, 0x123456, 0x123456},
                      FormatCase{"bgr24", 0x0000FF, 0x00FF00, 0xFF0000, 24, false, 0x123456, 0x563412},
                      // A 32-bit visual's spare byte is alpha; it must come out opaque.
                      FormatCase{"argb32", 0xFF0000, 0x00FF00, 0x0000FF, 32, false, 0x123456, 0xFF123456},
                      FormatCase{"argb32_black", 0xFF0000, 0x00FF00, 0x0000FF, 32, false, 0x000000, 0xFF000000},
                      FormatCase{"rgb565_white", 0xF800, 0x07E0, 0x001F, 16, false, 0xFFFFFF, 0xFFFF},
                      FormatCase{"rgb565_grey", 0xF800, 0x07E0, 0x001F, 16, false, 0x808080, 0x8410},
                      FormatCase{"rgb30_white", 0x3FF00000, 0x000FFC00, 0x000003FF, 30, false, 0xFFFFFF, 0x3FFFFFFF},
                      FormatCase{"rgb30_red", 0x3FF00000, 0x000FFC00, 0x000003FF, 30, false, 0x800000, 0x20200000}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace plat::x11
