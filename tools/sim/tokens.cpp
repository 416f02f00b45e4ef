/*
 * Splits a scenario line into tokens and prepares words for error messages. split_line skips
 * blanks and passes one shared index to the reader that the next character calls for; the reader
 * leaves it just past its token, and the loop goes on from there. On failure the tokens already
 * read stay in the output.
 */
#include "tokens.h"

#include <cstdio>

#include "crt/wstr.h"

namespace sim {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The string that opens at line[i], up to its closing quote, escapes
// resolved; `i` moves past it.
bool quoted(std::string_view line, size_t &i, Token &t, std::string &error) {
    t.quoted = true;
    const size_t open = i++;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            // Here i is the index after the closing quote, which is that quote's own column
            // counted from 1: "ab"c is refused with column 4. A # may follow directly, as a
            // comment.
            if (i < line.size() && !blank(line[i]) && line[i] != '#') {
                error = "a space must follow the string closed at column " + std::to_string(i);
                return false;
            }
            return true;
        }
        if (c != '\\') {
            t.text += c;
            continue;
        }
        if (i == line.size()) break;
        const char e = line[i++];
        switch (e) {
        case 'n': t.text += '\n'; break;
        case 't': t.text += '\t'; break;
        case '"': t.text += '"'; break;
        case '\\': t.text += '\\'; break;
        default:
            error = std::string("unknown escape \\") + e + " in a quoted string (\\n, \\t, \\\" and \\\\ are known)";
            return false;
        }
    }
    error = "the string opened at column " + std::to_string(open + 1) + " is not closed";
    return false;
}

// The word that starts at line[i]; `i` moves past it.
bool word(std::string_view line, size_t &i, Token &t, std::string &error) {
    while (i < line.size() && !blank(line[i])) {
        if (line[i] == '"') {
            error = "a quote inside the word '" + t.text + "' (put a space before it)";
            return false;
        }
        // A # inside a word is kept: a#b is one word, since split_line looks for a comment only
        // where a token would start.
        t.text += line[i++];
    }
    return true;
}

}  // namespace

bool split_line(std::string_view line, std::vector<Token> &out, std::string &error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token t;
        if (!(line[i] == '"' ? quoted(line, i, t, error) : word(line, i, t, error))) return false;
        out.push_back(std::move(t));
    }
    return true;
}

std::string quote_word(std::string_view whole) {
    // A message quotes no more of a huge word than a person needs to find it.
    constexpr size_t kShown = 40;
    std::string_view word = whole.substr(0, kShown);
    // Backs up while the first byte left out is a UTF-8 continuation byte, so no character is cut
    // in two: a two-byte one at indexes 39 and 40 shrinks the word to 39 bytes.
    while (word.size() < whole.size() && !word.empty() &&
           (static_cast<unsigned char>(whole[word.size()]) & 0xC0) == 0x80)
        word.remove_suffix(1);
    // One malformed sequence fails the round trip, and then every byte from 0x80 up is escaped,
    // those of well-formed characters included.
    const bool utf8 = plat::utf8_from_utf16(plat::utf16_from_utf8(word)) == word;
    std::string out = "'";
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && !utf8)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    if (word.size() < whole.size()) return out + "'... (" + std::to_string(whole.size()) + " characters)";
    return out + "'";
}

}  // namespace sim
