// The committed bitmaps are what their text art makes, byte for byte, and
// the art reader says where a bad file goes wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art.h"
#include "bmp_writer.h"
#include "res/resources.h"

namespace {

// Reads the bytes untranslated. A file that cannot be opened gives an empty vector, not an error,
// so callers have to check the size.
std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Art, CommittedBitmapsMatchTheirArt) {
    struct Case {
        std::string stem;
        std::u16string_view name;
    };
    for (const Case &c : {Case{"bat", u"BAT"}, Case{"num", u"NUM"}}) {
        const std::string dir = VOLTRIM_RES_DIR;
        std::string error;
        const auto art = bmpart::load_art(dir + "/art/" + c.stem + ".txt", error);
        // Stops here on failure, because art is dereferenced two lines down and error holds the
        // reason.
        ASSERT_TRUE(art) << error;
        const std::vector<uint8_t> made = bmpart::encode_bmp(*art);
        const std::vector<uint8_t> committed = read_file(dir + "/" + c.stem + ".bmp");
        EXPECT_EQ(made, committed) << c.stem << ".bmp differs from its art: build the regen-res target";

        // The program carries the file without its 14-byte file header.
        const plat::EmbeddedResource *r = nullptr;
        // Name and type must both match. r points into the program's own table, so nothing is
        // copied; it stays null if the resource is absent.
        for (const plat::EmbeddedResource &e : plat::program_resources())
            if (e.name == c.name && e.type == u"BITMAP") r = &e;
        ASSERT_NE(r, nullptr) << c.stem;
        // Guards the begin() + 14 below, which would run past the end of a short or unread file.
        ASSERT_GT(committed.size(), 14u);
        // The form of equal with both ends given also compares lengths, so a resource that is only
        // a leading part of the file fails too.
        EXPECT_TRUE(std::equal(r->data.begin(), r->data.end(), committed.begin() + 14, committed.end()))
            << c.stem << " is embedded stale";
    }
}

TEST(Art, ReaderNamesTheFaultyLine) {
    const std::string head = "size 2 1\nbits 1\ncolour # 000000 black\ncolour . FFFFFF\npixels\n";
    struct Case {
        const char *what;
        std::string text;
        const char *error;
    };
    const Case cases[] = {
        {"row too short", head + "#\n", "t.txt:6: row is 1 pixels wide, not 2"},
        {"row too long", head + "#.#\n", "t.txt:6: row is 3 pixels wide"},
        {"unknown character", head + "#x\n", "t.txt:6: character 'x' is not in the legend"},
        {"too many rows", head + "#.\n.#\n", "t.txt:7: more than 1 rows"},
        {"too few rows", head, "0 rows of pixels, not 1"},
        {"no pixels", "size 2 1\nbits 1\ncolour # 000000\n", "no 'pixels' line"},
        {"pixels too early", "size 2 1\npixels\n", "t.txt:2: 'pixels' needs"},
        {"bad size", "size 2\n", "t.txt:1: expected 'size"},
        {"zero size", "size 0 4\n", "t.txt:1: expected 'size"},
        {"bad depth", "bits 2\n", "t.txt:1: expected 'bits 1'"},
        {"bad colour", "colour # 00000G\n", "t.txt:1: expected 'colour"},
        {"negative colour", "colour # -00001\n", "t.txt:1: expected 'colour"},
        {"same key twice", "colour # 000000\ncolour # FFFFFF\n", "t.txt:2: character '#' is in the legend twice"},
        {"too many colours", "size 1 1\nbits 1\ncolour a 000000\ncolour b 111111\ncolour c 222222\npixels\n",
         "t.txt:6: 3 colours do not fit in 1 bits"},
        {"unknown line", "# fine\nsizes 1 1\n", "t.txt:2: unknown line 'sizes 1 1'"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(bmpart::parse_art(c.text, "t.txt", error)) << c.what;
        // find looks for the piece anywhere in the message, so wording after it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Art, ReadsPixelsTopRowFirst) {
    std::string error;
    const auto art = bmpart::parse_art(
        "# x\nsize 3 2\nbits 4\ncolour a 000000\ncolour b 0000FF\ncolour c FF0000\n"
        "pixels\nabc\r\ncba\n",
        "t.txt", error);
    ASSERT_TRUE(art) << error;
    // Legend order gives the indices: a is 0, b is 1, c is 2. The rows abc and cba therefore read
    // 0 1 2 then 2 1 0, and the carriage return after abc adds no pixel.
    EXPECT_EQ(art->index, (std::vector<uint8_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(art->palette[2].rgb, 0xFF0000u);
}

}  // namespace
