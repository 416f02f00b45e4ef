/*
 * Turns text pixel art into an Art, stopping at the first fault. load_art reads the file and hands
 * its text to parse_art, which gives header lines to add_setting until one sets the pixels flag,
 * and later lines to add_row. Both helpers return the fault as text, empty for success, and
 * parse_art puts the name and line in front. The order matters: add_row relies on the width and
 * palette that the 'pixels' line has checked.
 */
#include "art.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace bmpart {

namespace {

constexpr int kMaxSide = 4096;

// Dropping '\r' lets files with CRLF line ends parse. Pixel rows are trimmed too, so a blank can't
// serve as a pixel at a row's end.
std::string_view trim_end(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// True only when the whole word is a number: 12x stops at the x and fails. from_chars takes a
// minus sign, so callers check the range.
bool number(std::string_view s, int base, long &out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc{} && end == s.data() + s.size();
}

// One row of pixels, by the legend's characters: what is wrong with it, or
// nothing.
std::string add_row(std::string_view line, Art &art) {
    if (static_cast<int>(line.size()) != art.width)
        return "row is " + std::to_string(line.size()) + " pixels wide, not " + std::to_string(art.width);
    for (char c : line) {
        size_t i = 0;
        while (i < art.palette.size() && art.palette[i].key != c) ++i;
        if (i == art.palette.size()) return std::string("character '") + c + "' is not in the legend";
        // The cast loses nothing: bits is at most 8, so the palette has at most 256 entries.
        art.index.push_back(static_cast<uint8_t>(i));
    }
    return {};
}

// One line of the header (size, bits, colour, pixels): what is wrong with
// it, or nothing. `pixels` is set at the line that starts them.
std::string add_setting(std::string_view line, Art &art, bool &pixels) {
    const std::vector<std::string_view> w = words(line);
    long a = 0, b = 0;
    // There is a first word, because the caller passes no line that is empty after trimming.
    if (w[0] == "size") {
        if (w.size() != 3 || !number(w[1], 10, a) || !number(w[2], 10, b) || a < 1 || b < 1 || a > kMaxSide ||
            b > kMaxSide)
            return "expected 'size <width> <height>', each 1 to " + std::to_string(kMaxSide);
        art.width = static_cast<int>(a);
        art.height = static_cast<int>(b);
    } else if (w[0] == "bits") {
        if (w.size() != 2 || !number(w[1], 10, a) || (a != 1 && a != 4 && a != 8))
            return "expected 'bits 1', 'bits 4' or 'bits 8'";
        art.bits = static_cast<int>(a);
    } else if (w[0] == "colour") {
        // Six characters can still be negative: -0000F parses as -15, hence the last test. Words
        // after the third are ignored.
        if (w.size() < 3 || w[1].size() != 1 || w[2].size() != 6 || !number(w[2], 16, a) || a < 0)
            return "expected 'colour <character> <RRGGBB> [name]'";
        for (const Colour &c : art.palette)
            if (c.key == w[1][0]) return std::string("character '") + c.key + "' is in the legend twice";
        art.palette.push_back({w[1][0], static_cast<uint32_t>(a)});
    } else if (w[0] == "pixels" && w.size() == 1) {
        // 0 means not yet set, as neither setting accepts it.
        if (art.width == 0 || art.bits == 0 || art.palette.empty())
            return "'pixels' needs 'size', 'bits' and at least one 'colour' before it";
        if (art.palette.size() > (size_t{1} << art.bits))
            return std::to_string(art.palette.size()) + " colours do not fit in " + std::to_string(art.bits) + " bits";
        pixels = true;
    } else {
        return "unknown line '" + std::string(line) + "'";
    }
    return {};
}

}  // namespace

std::optional<Art> parse_art(std::string_view text, const std::string &name, std::string &error) {
    Art art;
    int line_no = 0;
    bool in_pixels = false;
    int rows = 0;
    auto fail = [&](const std::string &what) {
        error = name + ":" + std::to_string(line_no) + ": " + what;
        return std::nullopt;
    };

    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = trim_end(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;

        std::string fault;
        // After the last row only blank lines may follow. Before it a blank line counts as a row
        // and fails on its width.
        if (in_pixels && rows == art.height) {
            if (!line.empty()) fault = "more than " + std::to_string(art.height) + " rows of pixels";
        } else if (in_pixels) {
            fault = add_row(line, art);
            ++rows;
        } else if (!line.empty() && line.front() != '#') {
            fault = add_setting(line, art, in_pixels);
        }
        if (!fault.empty()) return fail(fault);
    }
    if (!in_pixels) return fail("no 'pixels' line");
    if (rows != art.height) return fail(std::to_string(rows) + " rows of pixels, not " + std::to_string(art.height));
    return art;
}

std::optional<Art> load_art(const std::string &path, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_art(text.str(), path, error);
}

}  // namespace bmpart
