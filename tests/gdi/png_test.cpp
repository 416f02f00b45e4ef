/*
 * Writes surfaces to PNG files and reads them back, comparing pixels, so most tests here check
 * writer and reader against each other. One test makes its input with libpng itself, so the reader
 * is also checked apart from the writer. Failures are expected to put the path in the error
 * string, and a refused write must leave no file.
 */
#include "gdi/png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace plat;

namespace {

// Each case runs in its own process, maybe at the same time as others, so
// each writes a file of its own name.
std::string out_path(const std::string &name) { return std::string(VOLTRIM_TEST_OUT) + "/png-" + name + ".png"; }

// Six different colours filled row by row, so i = 4 lands at (1, 1). A swapped channel, row or
// column changes at least one pixel.
Surface sample() {
    Surface s(3, 2, false);
    const Pixel colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    for (int i = 0; i < 6; ++i) s.at(i % 3, i / 3) = colours[i];
    return s;
}

TEST(Png, RoundTripKeepsEveryPixel) {
    const Surface s = sample();
    const std::string path = out_path("round-trip");
    std::string error;
    ASSERT_TRUE(write_png(path, s, s.bounds(), 1, error)) << error;
    const auto back = read_png(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->size(), s.size());
    EXPECT_EQ(back->pixels(), s.pixels());
    EXPECT_FALSE(back->monochrome());
}

TEST(Png, ScaledAreaBecomesBlocks) {
    const Surface s = sample();
    const std::string path = out_path("scaled");
    std::string error;
    // The area is columns 1 and 2 of both rows, 2 x 2 pixels, and each becomes a 3 x 3 block,
    // which makes 6 x 6.
    ASSERT_TRUE(write_png(path, s, {1, 0, 3, 2}, 3, error)) << error;
    const auto back = read_png(path, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), (Size{6, 6}));
    // Dividing by the scale finds the block and adding 1 skips the column left out: (5, 2) must
    // equal the source's (2, 0).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(back->at(x, y), s.at(1 + x / 3, y / 3)) << x << "," << y;
}

TEST(Png, MonochromeWritesBlackAndWhite) {
    Surface s(2, 1, true, kWhite);
    s.at(0, 0) = kBlack;
    const std::string path = out_path("mono");
    std::string error;
    ASSERT_TRUE(write_png(path, s, s.bounds(), 2, error)) << error;
    const auto back = read_png(path, error);
    ASSERT_TRUE(back) << error;
    // At scale 2 the image is 4 x 2. Columns 0 and 1 come from the black pixel, columns 2 and 3
    // from the white one.
    EXPECT_EQ(back->at(1, 1), kBlack);
    EXPECT_EQ(back->at(2, 0), kWhite);
}

TEST(Png, RefusedWritesNameTheFileAndTheFault) {
    struct Case {
        const char *what;
        std::string path;
        Rect area;
        int scale;
        const char *reason;
    };
    const Surface s = sample();
    // 65 is refused as a scale, as is 0. The areas go one pixel past the right edge, start one
    // before the left, or have no width.
    const Case cases[] = {
        {"scale 0", out_path("scale-0"), s.bounds(), 0, "scale 0"},
        {"scale too big", out_path("scale-65"), s.bounds(), 65, "scale 65"},
        {"area past the surface", out_path("past"), {0, 0, 4, 2}, 1, "area"},
        {"area before the surface", out_path("before"), {-1, 0, 2, 2}, 1, "area"},
        {"empty area", out_path("empty"), {1, 1, 1, 2}, 1, "area"},
        {"no such folder", std::string(VOLTRIM_TEST_OUT) + "/no-such-folder/x.png", s.bounds(), 1, ""},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(write_png(c.path, s, c.area, c.scale, error)) << c.what;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Opening for reading does not create a file, so success here means the refused write did.
        EXPECT_FALSE(std::ifstream(c.path).good()) << c.what << " left a file";
    }
}

TEST(Png, RefusedReadsNameTheFile) {
    const std::string missing = out_path("missing");
    // A file left by an earlier run would make the missing case fail.
    std::remove(missing.c_str());
    const std::string garbage = out_path("garbage");
    std::ofstream(garbage) << "not a picture at all";
    for (const std::string &path : {missing, garbage}) {
        std::string error;
        EXPECT_FALSE(read_png(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

// Written with libpng directly: grey with alpha, which must come back as
// RGB laid over white.
TEST(Png, ReadsOtherFormatsAsRgbOverWhite) {
    const std::string path = out_path("grey-alpha");
    png_image image;
    // libpng wants the struct zeroed before use, with the version set, or it refuses the image.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    // Pairs of grey and alpha. The clear pixel has grey 0, so it would come back black if alpha
    // were ignored and white only if it is laid over white.
    const uint8_t pixels[] = {0x40, 0xFF, 0x00, 0x00, 0xC0, 0xFF};  // opaque dark, clear, opaque light
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) << image.message;

    std::string error;
    const auto back = read_png(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->at(0, 0), 0x404040u);
    EXPECT_EQ(back->at(1, 0), kWhite);
    EXPECT_EQ(back->at(2, 0), 0xC0C0C0u);
}

}  // namespace
