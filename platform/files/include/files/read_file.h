// Files the layer and its tools read whole: traces, fonts, scenarios,
// reference pictures.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The contents of `path` when it is a regular file of at most `limit`
// bytes. It is opened without blocking and refused unless regular, so a
// FIFO or a device in its place fails at once instead of hanging or
// filling memory. On failure `error` is "PATH: cannot read: reason",
// "PATH: not a regular file" or "PATH: too large (limit ...)".
[[nodiscard]] std::optional<std::string> read_regular_file(const std::string &path, size_t limit, std::string &error);

// "16 MiB", "512 KiB" or "100 bytes": a limit as a person reads it.
std::string size_text(size_t bytes);

// A field of bad input as an error message quotes it: in single quotes, cut
// to a short prefix and an ellipsis, so a huge field gives a short message.
std::string quoted_prefix(std::string_view field);

}  // namespace plat
