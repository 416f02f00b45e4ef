// One scenario line as words and quoted strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Token {
    std::string text;  // escapes already resolved in a quoted string
    bool quoted = false;
};

// Words are separated by spaces and tabs. "..." is one token, in which \n,
// \t, \" and \\ stand for themselves; # outside quotes starts a comment.
// False with `error` saying what is wrong (an unclosed string, an unknown
// escape).
[[nodiscard]] bool split_line(std::string_view line, std::vector<Token> &out, std::string &error);

// A word as messages show it: in single quotes, with control characters
// and bytes that are not UTF-8 written as \xNN, so a message about a
// garbled line stays readable; past 40 bytes only its start, an ellipsis
// and its length.
std::string quote_word(std::string_view word);

}  // namespace sim
