// Finding the face: the VOLTRIM_FONT override, falling back to fontconfig,
// and what happens with no face at all. Each case runs in its own process, so
// the environment it sets is in force at the font's first use.
#include "text/font.h"

#include "scoped_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using plat::Font;
using plat::kWhite;
using plat::Surface;
using voltrim_test::ScopedEnv;

const std::string kOutput = VOLTRIM_TEST_OUTPUT_DIR;
const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

size_t count_of(const std::string &haystack, const std::string &needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

class FontLookup : public testing::Test {
protected:
    static std::string write_file(const std::string &name, const std::string &text) {
        std::string path = kOutput + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(FontLookup, ConstructionLoadsNothing) {
    const ScopedEnv font_file("VOLTRIM_FONT", kOutput + "/no-such-font.ttf");
    testing::internal::CaptureStderr();
    Font font(12);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the face was looked up at construction";
    testing::internal::CaptureStderr();
    font.measure(u"x");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("VOLTRIM_FONT"), std::string::npos)
        << "the first measure did not load";
}

TEST_F(FontLookup, OverrideNamesTheFaceToUse) {
    if (access(kMono.c_str(), R_OK) != 0) GTEST_SKIP() << kMono << " is not installed";
    const ScopedEnv font_file("VOLTRIM_FONT", kMono);
    testing::internal::CaptureStderr();
    Font font(12);
    EXPECT_GT(font.measure(u"iii"), 0);
    EXPECT_EQ(font.measure(u"iii"), font.measure(u"WWW")) << "not the monospaced face it was given";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct BadOverride {
    const char *name;
    const char *file;      // under the output folder
    const char *contents;  // null: do not create it
    const char *reason;
};

// As `contents`: make a FIFO, or a file over the size limit, in its place.
constexpr const char kFifo[] = "<fifo>";
constexpr const char kHuge[] = "<huge>";

void PrintTo(const BadOverride &b, std::ostream *os) { *os << b.name; }

class FontBadOverride : public FontLookup, public testing::WithParamInterface<BadOverride> {};

TEST_P(FontBadOverride, FallsBackToTheSystemFaceAndSaysSoOnce) {
    const BadOverride &b = GetParam();
    std::string path = kOutput + "/" + b.file;
    std::filesystem::remove(path);
    if (b.contents == kFifo) ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else if (b.contents == kHuge) std::filesystem::resize_file(write_file(b.file, "x"), size_t{65} << 20);
    else if (b.contents) path = write_file(b.file, b.contents);
    const ScopedEnv font_file("VOLTRIM_FONT", path);
    testing::internal::CaptureStderr();
    Font font(12);
    EXPECT_TRUE(font.available());
    EXPECT_GT(font.measure(u"About"), 0);
    Surface s(60, 20, false, kWhite);
    font.draw(s, {0, 0}, s.bounds(), u"About", 0);
    Font(12).available();  // even a second font of the same size adds nothing of its own making
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "voltrim:"), 2u) << err;  // one per font, none per call
    EXPECT_NE(err.find("VOLTRIM_FONT=" + path), std::string::npos) << err;
    EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    EXPECT_NE(err.find("instead"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, FontBadOverride,
                         testing::Values(BadOverride{"missing_file", "no-such-font.ttf", nullptr, "No such file"},
                                         BadOverride{"not_a_font", "not-a-font.ttf", "plain text\n",
                                                     "unknown file format"},
                                         BadOverride{"fifo", "fifo.ttf", kFifo, "not a regular file"},
                                         BadOverride{"too_large", "huge.ttf", kHuge, "too large (limit 64 MiB)"}),
                         [](const testing::TestParamInfo<BadOverride> &info) { return std::string(info.param.name); });

// No override that works and a fontconfig that knows no fonts: the layer
// keeps running, draws no text and says why, once.
TEST_F(FontLookup, NoFontAtAllDrawsNothing) {
    const std::string config = write_file("no-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const ScopedEnv fontconfig("FONTCONFIG_FILE", config);
    const ScopedEnv font_file("VOLTRIM_FONT", kOutput + "/no-such-font.ttf");

    testing::internal::CaptureStderr();
    Font font(12);
    EXPECT_FALSE(font.available());
    EXPECT_EQ(font.measure(u"About"), 0);
    Surface s(60, 20, false, kWhite);
    EXPECT_EQ(font.draw(s, {0, 0}, s.bounds(), u"About", 0), 0);
    EXPECT_FALSE(font.available());
    // The line box keeps a size, so a menu of such lines can still be tapped.
    EXPECT_EQ(font.line_height(), 12);
    EXPECT_GT(font.ascent(), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    for (auto p : s.pixels()) ASSERT_EQ(p, kWhite);
    EXPECT_EQ(count_of(err, "voltrim:"), 1u) << err;
    EXPECT_NE(err.find("VOLTRIM_FONT=" + kOutput + "/no-such-font.ttf"), std::string::npos) << err;
    EXPECT_NE(err.find("fontconfig"), std::string::npos) << err;
}

class FontBadSize : public testing::TestWithParam<int> {};

TEST_P(FontBadSize, IsRefusedOnceWithTheSizeNamed) {
    testing::internal::CaptureStderr();
    Font font(GetParam());
    EXPECT_FALSE(font.available());
    EXPECT_EQ(font.measure(u"About"), 0);
    EXPECT_GE(font.line_height(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "voltrim:"), 1u) << err;
    EXPECT_NE(err.find(std::to_string(GetParam()) + " px"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontBadSize, testing::Values(0, -3, 5000));

}  // namespace
