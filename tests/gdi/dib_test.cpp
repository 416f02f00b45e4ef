/*
 * Checks decode_dib against bitmaps assembled in memory, both good ones and ones damaged on
 * purpose. A TinyBmp holds a picture as rows and turns it into file bytes; expect_pixels then
 * compares the decoded Surface with those same rows, so the builder's input is also the expected
 * answer. The refusal tests start from bytes that are first shown to decode, then cut or overwrite
 * them, and the fault table also looks for a fragment of the reason in `why`.
 */
#include "gdi/dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "bmp_builder.h"

using namespace plat;
using test::TinyBmp;

namespace {

// All sixteen differ, so a pixel decoded with the wrong index shows up as a wrong colour.
const std::vector<uint32_t> kSixteen = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Entry i has i in all three channels, so 128 gives 0x808080. This holds for n up to 256; the next
// entry would carry out of its byte.
std::vector<uint32_t> grey_ramp(int n) {
    std::vector<uint32_t> p;
    p.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) p.push_back(0x010101u * static_cast<uint32_t>(i));
    return p;
}

// Odd widths so every row ends in padding; no two rows alike so a flipped
// order shows.
TinyBmp sample(int bits, bool top_down, bool file_header) {
    TinyBmp b;
    b.bits = bits;
    b.file_header = file_header;
    switch (bits) {
    case 1:
        // Nine pixels need a second byte for just one bit, and the row is then padded to 4 bytes,
        // which tests both the byte crossing and the padding.
        b.width = 9;
        b.palette = {0x000000, 0xFFFFFF};
        b.rows = {{0, 1, 1, 0, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1}};
        break;
    case 4:
        b.width = 5;
        b.palette = kSixteen;
        b.rows = {{0, 7, 8, 15, 9}, {15, 15, 0, 1, 2}, {3, 4, 5, 6, 14}};
        break;
    case 8:
        b.width = 3;
        b.palette = grey_ramp(256);
        b.rows = {{0, 128, 255}, {1, 2, 3}, {200, 100, 50}};
        break;
    // Two pixels take 6 bytes, padded to 8. The channels of 0x112233 differ, so red and blue
    // swapped would be noticed.
    default: b.width = 2; b.rows = {{0x112233, 0xFFFFFF}, {0x000000, 0xA0B0C0}, {0x010203, 0xFEFDFC}};
    }
    // Only the sign changes. The rows stay listed top first and the builder stores them in the
    // order the sign asks for, so both forms must decode to the same picture.
    b.height = top_down ? -3 : 3;
    return b;
}

// The index is not checked, so the rows compared through here must stay within their palette.
uint32_t colour_of(const TinyBmp &b, uint32_t v) { return b.bits == 24 ? v : b.palette[v]; }

// A failed ASSERT returns from this helper only, not from the calling test, but it does keep the
// loops from indexing past the rows. Height is checked against the row count because b.height is
// negative for top-down pictures.
void expect_pixels(const TinyBmp &b, const Surface &s, const std::string &what) {
    ASSERT_EQ(s.width(), b.width) << what;
    ASSERT_EQ(s.height(), static_cast<int>(b.rows.size())) << what;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            EXPECT_EQ(s.at(x, y), colour_of(b, b.rows[y][x])) << what << " at " << x << "," << y;
}

TEST(DecodeDib, EveryDepthInBothRowOrdersWithAndWithoutFileHeader) {
    for (int bits : {1, 4, 8, 24})
        for (bool top_down : {false, true})
            for (bool file_header : {true, false}) {
                const TinyBmp b = sample(bits, top_down, file_header);
                const std::string what = std::to_string(bits) + " bits" + (top_down ? " top-down" : " bottom-up") +
                                         (file_header ? " file" : " bare");
                std::string why;
                const auto s = decode_dib(b.bytes(), &why);
                ASSERT_TRUE(s) << what << ": " << why;
                expect_pixels(b, *s, what);
                // The 1-bit sample has a black then white palette, so it alone of the four depths
                // must come out monochrome.
                EXPECT_EQ(s->monochrome(), bits == 1) << what;
            }
}

TEST(DecodeDib, LaterHeaderFormsAreReadByTheirSize) {
    // The builder fills the header beyond 40 bytes with zeros, so a decoder that looked for the
    // palette right after byte 40 of it would read black entries.
    for (uint32_t size : {108u, 124u})
        for (bool file_header : {true, false}) {
            TinyBmp b = sample(4, false, file_header);
            b.header_size = size;
            const auto s = decode_dib(b.bytes());
            ASSERT_TRUE(s) << size;
            expect_pixels(b, *s, std::to_string(size));
        }
}

// As the desktop loads them: black then white is the device's monochrome;
// white then black names two colours like any other palette.
TEST(DecodeDib, MonochromeOnlyForABlackThenWhitePalette) {
    struct Case {
        const char *what;
        int bits;
        std::vector<uint32_t> palette;
        bool mono;
    };
    const Case cases[] = {
        {"black, white", 1, {0x000000, 0xFFFFFF}, true},
        {"white, black", 1, {0xFFFFFF, 0x000000}, false},
        {"red, white", 1, {0xFF0000, 0xFFFFFF}, false},
        {"nearly black", 1, {0x010000, 0xFFFFFF}, false},
        {"8 bits of black and white", 8, {0x000000, 0xFFFFFF}, false},
    };
    for (const Case &c : cases) {
        TinyBmp b;
        b.width = 3;
        b.height = 1;
        b.bits = c.bits;
        b.palette = c.palette;
        // Needed for the 8-bit case: left at 0 it would claim the full 256 entries when only two
        // are written.
        b.colours_used = 2;
        b.rows = {{0, 1, 0}};
        const auto s = decode_dib(b.bytes());
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->monochrome(), c.mono) << c.what;
        EXPECT_EQ(s->at(0, 0), c.palette[0]) << c.what;
        EXPECT_EQ(s->at(1, 0), c.palette[1]) << c.what;
    }
}

TEST(DecodeDib, ShortPaletteByColoursUsed) {
    TinyBmp b;
    b.width = 4;
    b.height = 1;
    b.bits = 4;
    b.palette = {0x111111, 0x222222, 0x333333};
    b.colours_used = 3;
    b.rows = {{2, 1, 0, 2}};
    const auto s = decode_dib(b.bytes());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(0, 0), 0x333333u);
    EXPECT_EQ(s->at(1, 0), 0x222222u);

    // Index 3 fits in 4 bits but the table holds entries 0 to 2, so the refusal must come from the
    // pixel data, not from the header.
    b.rows = {{2, 1, 3, 2}};  // entry 3 is past the palette
    std::string why;
    EXPECT_FALSE(decode_dib(b.bytes(), &why));
    EXPECT_NE(why.find("palette entry 3"), std::string::npos) << why;
}

// A 24-bit bare bitmap may carry a colour table; its pixels follow it.
TEST(DecodeDib, TwentyFourBitsSkipsAnOptionalColourTable) {
    // With no file header there is no stored pixel offset. The decoder has to work it out as 40
    // bytes of header plus 2 entries of 4 bytes, 48; skipping that step would show the table as
    // pixels.
    TinyBmp b = sample(24, false, false);
    b.palette = {0xDEAD00, 0x00BEEF};
    b.colours_used = 2;
    const auto s = decode_dib(b.bytes());
    ASSERT_TRUE(s);
    expect_pixels(b, *s, "24 with table");
}

TEST(DecodeDib, EveryTruncationIsRefused) {
    for (bool file_header : {true, false}) {
        const std::vector<uint8_t> good = sample(4, false, file_header).bytes();
        ASSERT_TRUE(decode_dib(good));
        // Stops one short of the full length, which was just accepted. The last cut removes a
        // single padding byte, since 5 pixels fill 3 of a row's 4 bytes, so padding counts as
        // required data.
        for (size_t n = 0; n < good.size(); ++n)
            EXPECT_FALSE(decode_dib(std::span(good.data(), n))) << (file_header ? "file" : "bare") << " cut to " << n;
    }
}

// Each case breaks one thing in a good 4-bit file (5 x 3, 16 colours,
// pixels at 118) and names the reason the decoder must give.
TEST(DecodeDib, MalformedFilesAreRefusedForTheirFault) {
    using Bytes = std::vector<uint8_t>;
    // `mutate` edits the bytes in place and may resize them; `reason` is a fragment to be found in
    // the message, not the whole of it.
    struct Case {
        const char *what;
        std::function<void(Bytes &)> mutate;
        const char *reason;
    };
    // Offsets count from the start of the file: 10 is the pixel offset, 14 the info header's size,
    // 18 width, 22 height, 26 planes, 28 bits, 30 compression and 46 colours used. The palette
    // fills 54 to 118.
    const Case cases[] = {
        {"file header only", [](Bytes &b) { b.resize(14); }, "info header truncated"},
        {"header cut", [](Bytes &b) { b.resize(40); }, "info header truncated"},
        {"palette cut", [](Bytes &b) { b.resize(100); }, "palette truncated"},
        {"last row cut", [](Bytes &b) { b.pop_back(); }, "pixel data truncated"},
        {"pixels past the end", [](Bytes &b) { test::set32(b, 10, static_cast<uint32_t>(b.size())); }, "truncated"},
        {"pixels far past the end", [](Bytes &b) { test::set32(b, 10, 0xFFFFFFF0); }, "truncated"},
        {"pixels inside the headers", [](Bytes &b) { test::set32(b, 10, 20); }, "offset"},
        {"core header", [](Bytes &b) { test::set32(b, 14, 12); }, "header size"},
        {"odd header size", [](Bytes &b) { test::set32(b, 14, 41); }, "header size"},
        {"header larger than the file", [](Bytes &b) { test::set32(b, 14, 0xFFFFFFFF); }, "header size"},
        {"run-length 8", [](Bytes &b) { test::set32(b, 30, 1); }, "compression"},
        {"run-length 4", [](Bytes &b) { test::set32(b, 30, 2); }, "compression"},
        {"bit fields", [](Bytes &b) { test::set32(b, 30, 3); }, "compression"},
        {"0 bits", [](Bytes &b) { test::set16(b, 28, 0); }, "depth"},
        {"2 bits", [](Bytes &b) { test::set16(b, 28, 2); }, "depth"},
        {"3 bits", [](Bytes &b) { test::set16(b, 28, 3); }, "depth"},
        {"16 bits", [](Bytes &b) { test::set16(b, 28, 16); }, "depth"},
        {"32 bits", [](Bytes &b) { test::set16(b, 28, 32); }, "depth"},
        {"no planes", [](Bytes &b) { test::set16(b, 26, 0); }, "planes"},
        {"two planes", [](Bytes &b) { test::set16(b, 26, 2); }, "planes"},
        {"zero width", [](Bytes &b) { test::set32(b, 18, 0); }, "size"},
        {"negative width", [](Bytes &b) { test::set32(b, 18, static_cast<uint32_t>(-5)); }, "size"},
        {"huge width", [](Bytes &b) { test::set32(b, 18, 16385); }, "size"},
        {"widest int", [](Bytes &b) { test::set32(b, 18, INT_MAX); }, "size"},
        {"zero height", [](Bytes &b) { test::set32(b, 22, 0); }, "size"},
        {"huge height", [](Bytes &b) { test::set32(b, 22, 16385); }, "size"},
        {"most negative height", [](Bytes &b) { test::set32(b, 22, 0x80000000u); }, "size"},
        {"too many pixels",
         [](Bytes &b) {
             // Each side is one less than the 16385 refused above, so this case is aimed at the
             // product, 268435456 pixels.
             test::set32(b, 18, 16384);
             test::set32(b, 22, 16384);
         },
         "size"},
        {"wider than the data", [](Bytes &b) { test::set32(b, 18, 100); }, "pixel data truncated"},
        {"more colours than the depth holds", [](Bytes &b) { test::set32(b, 46, 17); }, "palette"},
        {"colours used absurd", [](Bytes &b) { test::set32(b, 46, 0xFFFFFFFF); }, "palette"},
        {"index past a short palette",
         [](Bytes &b) {
             // Three edits keep the file consistent apart from the indices: four entries end at 54
             // + 16 = 70, the pixel offset moves to 118 - 48 = 70, and the 48 bytes of the other
             // twelve entries are removed.
             test::set32(b, 46, 4);  // entries 0 to 3; the pixels use up to 15
             test::set32(b, 10, 118 - 48);
             b.erase(b.begin() + 54 + 16, b.begin() + 54 + 64);
         },
         "palette entry"},
    };
    const Bytes good = sample(4, false, true).bytes();
    // Guards the fixed offsets in the table: 118 bytes of headers and palette, then 3 rows of 4
    // bytes. A change to the sample's size stops the test here.
    ASSERT_EQ(good.size(), 118u + 3 * 4);
    ASSERT_TRUE(decode_dib(good));
    for (const Case &c : cases) {
        // A fresh copy for each case, so one fault never carries over into the next.
        Bytes b = good;
        c.mutate(b);
        std::string why;
        EXPECT_FALSE(decode_dib(b, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(DecodeDib, NothingAtAllIsRefused) {
    std::string why;
    EXPECT_FALSE(decode_dib({}, &why));
    EXPECT_FALSE(why.empty());
    // A file's two signature bytes with nothing after them, so the rest of the file header cannot
    // be read.
    const uint8_t bm[] = {'B', 'M'};
    EXPECT_FALSE(decode_dib(bm));
}

}  // namespace
